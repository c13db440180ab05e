"""Gas mixtures of a mechanism: state, properties, rates, equilibrium."""

from __future__ import annotations

import ctypes
from typing import Dict, List, Mapping, Sequence, Union

import numpy as np

from ._errors import check, check_double, fail
from ._handle import HandleOwner
from ._library import lib
from .kinetics import Mechanism

_double_p = ctypes.POINTER(ctypes.c_double)

#: A composition: "NAME:VALUE, ..." text, a mapping of names to amounts, or
#: an array with one value per species.
Composition = Union[str, Mapping[str, float], Sequence[float], np.ndarray]


class Gas(HandleOwner):
    """An ideal-gas mixture of a mechanism's species, with its reactions.

    Starts at 300 K, 1 atm, pure first species. SI units: K, Pa, kg, mol,
    m^3, J; "_mass" properties per kg, "_mole" ones per mol; the standard
    state is the pure gas at 1 atm. Every failure raises VelkoraError with
    the library's message and leaves the gas as it was.

    Args:
        mechanism: the Mechanism whose species and reactions the gas has.
    """

    __slots__ = ("_mechanism", "_K", "_R")
    _what = "gas"

    def __init__(self, mechanism: Mechanism) -> None:
        handle = check(lib.gas_new(mechanism.handle), "gas_new")
        self._own(handle, lib.gas_del)
        self._mechanism = mechanism
        self._K = check(lib.gas_nSpecies(handle), "gas_nSpecies")
        self._R = check(lib.gas_nReactions(handle), "gas_nReactions")

    # ---- state ----------------------------------------------------------

    def _fractions(self, value: Composition) -> np.ndarray:
        if isinstance(value, Mapping):
            x = np.zeros(self._K)
            for name, amount in value.items():
                x[self._mechanism.species_index(name)] = float(amount)
            return x
        x = np.ascontiguousarray(value, dtype=float)
        if x.shape != (self._K,):
            raise ValueError("expected {} values, one per species, not shape {}".format(self._K, x.shape))
        return x

    def _set(self, text_fn, array_fn, name: str, T: float, P: float, value: Composition) -> None:
        h = self._handle
        if isinstance(value, str):
            status = text_fn(h, float(T), float(P), value.encode())
            if status != 0:
                fail(status, name)
            return
        x = self._fractions(value)
        status = array_fn(h, float(T), float(P), self._K, x.ctypes.data_as(_double_p))
        if status != 0:
            fail(status, name + "Array")

    def set_state(self, T: float, P: float, X: Composition) -> None:
        """Temperature (K), pressure (Pa) and mole fractions (normalised)."""
        self._set(lib.gas_setState_TPX, lib.gas_setState_TPXArray, "gas_setState_TPX", T, P, X)

    def set_state_TPY(self, T: float, P: float, Y: Composition) -> None:
        """Temperature, pressure and mass fractions (normalised)."""
        self._set(lib.gas_setState_TPY, lib.gas_setState_TPYArray, "gas_setState_TPY", T, P, Y)

    def _pair(self, function, name: str, a: float, b: float) -> None:
        status = function(self._handle, float(a), float(b))
        if status != 0:
            fail(status, name)

    def set_HP(self, h: float, P: float) -> None:
        """Specific enthalpy (J/kg) and pressure, the composition kept; the
        temperature is solved for."""
        self._pair(lib.gas_setState_HP, "gas_setState_HP", h, P)

    def set_SP(self, s: float, P: float) -> None:
        """Specific entropy (J/kg/K) and pressure, the composition kept."""
        self._pair(lib.gas_setState_SP, "gas_setState_SP", s, P)

    def set_UV(self, u: float, v: float) -> None:
        """Specific internal energy (J/kg) and specific volume (m^3/kg)."""
        self._pair(lib.gas_setState_UV, "gas_setState_UV", u, v)

    def set_SV(self, s: float, v: float) -> None:
        """Specific entropy and specific volume."""
        self._pair(lib.gas_setState_SV, "gas_setState_SV", s, v)

    def set_TV(self, T: float, v: float) -> None:
        """Temperature and specific volume, the composition kept."""
        self._pair(lib.gas_setState_TV, "gas_setState_TV", T, v)

    def set_equivalence_ratio(self, phi: float, fuel: str, oxidizer: str) -> None:
        """Mole fractions of `fuel` and `oxidizer` (compositions, e.g.
        "CH4:1" and "O2:1, N2:3.76") mixed at equivalence ratio `phi`, from
        their C, H, O and S; temperature and pressure kept."""
        status = lib.gas_setEquivalenceRatio(self._handle, float(phi), fuel.encode(), oxidizer.encode())
        if status != 0:
            fail(status, "gas_setEquivalenceRatio")

    def equilibrate(self, pair: str = "TP", loglevel: int = 0) -> None:
        """Chemical equilibrium holding two properties at their current
        values: "TP", "HP", "SP" (pressure fixed), "TV", "UV", "SV"
        (specific volume fixed). `loglevel` 1 logs the composition, 2 every
        iteration."""
        status = lib.gas_equilibrateLog(self._handle, pair.encode(), int(loglevel))
        if status != 0:
            fail(status, "gas_equilibrate")

    @property
    def equilibrium_statistics(self) -> Dict[str, float]:
        """Of the last equilibrium: "iterations" (Newton iterations, all
        temperatures together), "temperatures" (temperatures tried) and
        "element_residual" (largest relative element residual)."""
        h = self._handle
        return {
            "iterations": check(lib.gas_equilibriumIterations(h), "gas_equilibriumIterations"),
            "temperatures": check(lib.gas_equilibriumTemperatureIterations(h), "gas_equilibriumTemperatureIterations"),
            "element_residual": check_double(lib.gas_equilibriumResidual(h), "gas_equilibriumResidual"),
        }

    @property
    def equilibrium_max_iterations(self) -> int:
        """Newton iterations allowed per composition solve (default 200)."""
        return check(lib.gas_equilibriumMaxIterations(self._handle), "gas_equilibriumMaxIterations")

    @equilibrium_max_iterations.setter
    def equilibrium_max_iterations(self, n: int) -> None:
        status = lib.gas_setEquilibriumMaxIterations(self._handle, int(n))
        if status != 0:
            fail(status, "gas_setEquilibriumMaxIterations")

    @property
    def equilibrium_tolerance(self) -> float:
        """Relative element residual of a converged composition (default
        1e-13)."""
        return check_double(lib.gas_equilibriumTolerance(self._handle), "gas_equilibriumTolerance")

    @equilibrium_tolerance.setter
    def equilibrium_tolerance(self, tol: float) -> None:
        status = lib.gas_setEquilibriumTolerance(self._handle, float(tol))
        if status != 0:
            fail(status, "gas_setEquilibriumTolerance")

    # ---- properties -----------------------------------------------------

    def _double(self, function, name: str) -> float:
        return check_double(function(self._handle), name)

    def _array(self, function, name: str, n: int) -> np.ndarray:
        out = np.empty(n)
        status = function(self._handle, n, out.ctypes.data_as(_double_p))
        if status != 0:
            fail(status, name)
        return out

    @property
    def mechanism(self) -> Mechanism:
        """The mechanism of the gas."""
        return self._mechanism

    @property
    def species(self) -> List[str]:
        """The species names, in the mechanism's order."""
        return self._mechanism.species

    @property
    def n_species(self) -> int:
        return self._K

    @property
    def n_reactions(self) -> int:
        return self._R

    temperature = property(lambda self: self._double(lib.gas_temperature, "gas_temperature"), doc="K")
    pressure = property(lambda self: self._double(lib.gas_pressure, "gas_pressure"), doc="Pa")
    density = property(lambda self: self._double(lib.gas_density, "gas_density"), doc="kg/m^3")
    mean_molar_mass = property(lambda self: self._double(lib.gas_meanMolarMass, "gas_meanMolarMass"), doc="kg/mol")
    cp_mass = property(lambda self: self._double(lib.gas_cp_mass, "gas_cp_mass"), doc="J/kg/K")
    cp_mole = property(lambda self: self._double(lib.gas_cp_mole, "gas_cp_mole"), doc="J/mol/K")
    cv_mass = property(lambda self: self._double(lib.gas_cv_mass, "gas_cv_mass"), doc="J/kg/K")
    cv_mole = property(lambda self: self._double(lib.gas_cv_mole, "gas_cv_mole"), doc="J/mol/K")
    enthalpy_mass = property(lambda self: self._double(lib.gas_enthalpy_mass, "gas_enthalpy_mass"), doc="J/kg")
    enthalpy_mole = property(lambda self: self._double(lib.gas_enthalpy_mole, "gas_enthalpy_mole"), doc="J/mol")
    int_energy_mass = property(lambda self: self._double(lib.gas_intEnergy_mass, "gas_intEnergy_mass"), doc="J/kg")
    int_energy_mole = property(lambda self: self._double(lib.gas_intEnergy_mole, "gas_intEnergy_mole"), doc="J/mol")
    entropy_mass = property(lambda self: self._double(lib.gas_entropy_mass, "gas_entropy_mass"), doc="J/kg/K")
    entropy_mole = property(lambda self: self._double(lib.gas_entropy_mole, "gas_entropy_mole"), doc="J/mol/K")
    gibbs_mass = property(lambda self: self._double(lib.gas_gibbs_mass, "gas_gibbs_mass"), doc="J/kg")
    gibbs_mole = property(lambda self: self._double(lib.gas_gibbs_mole, "gas_gibbs_mole"), doc="J/mol")

    @property
    def mole_fractions(self) -> np.ndarray:
        return self._array(lib.gas_getMoleFractions, "gas_getMoleFractions", self._K)

    @property
    def mass_fractions(self) -> np.ndarray:
        return self._array(lib.gas_getMassFractions, "gas_getMassFractions", self._K)

    @property
    def concentrations(self) -> np.ndarray:
        """mol/m^3."""
        return self._array(lib.gas_getConcentrations, "gas_getConcentrations", self._K)

    @property
    def chemical_potentials(self) -> np.ndarray:
        """J/mol; -inf for an absent species."""
        return self._array(lib.gas_getChemPotentials, "gas_getChemPotentials", self._K)

    def mole_fraction(self, species: str) -> float:
        return check_double(lib.gas_moleFraction(self._handle, species.encode()), "gas_moleFraction")

    def mass_fraction(self, species: str) -> float:
        return check_double(lib.gas_massFraction(self._handle, species.encode()), "gas_massFraction")

    # ---- rates ----------------------------------------------------------

    @property
    def net_production_rates(self) -> np.ndarray:
        """mol/m^3/s, one per species."""
        return self._array(lib.gas_getNetProductionRates, "gas_getNetProductionRates", self._K)

    @property
    def forward_rates_of_progress(self) -> np.ndarray:
        """mol/m^3/s, one per reaction."""
        return self._array(lib.gas_getFwdRatesOfProgress, "gas_getFwdRatesOfProgress", self._R)

    @property
    def reverse_rates_of_progress(self) -> np.ndarray:
        return self._array(lib.gas_getRevRatesOfProgress, "gas_getRevRatesOfProgress", self._R)

    @property
    def net_rates_of_progress(self) -> np.ndarray:
        return self._array(lib.gas_getNetRatesOfProgress, "gas_getNetRatesOfProgress", self._R)

    @property
    def forward_rate_constants(self) -> np.ndarray:
        """SI units, [M] and falloff included."""
        return self._array(lib.gas_getFwdRateConstants, "gas_getFwdRateConstants", self._R)

    @property
    def reverse_rate_constants(self) -> np.ndarray:
        return self._array(lib.gas_getRevRateConstants, "gas_getRevRateConstants", self._R)

    @property
    def equilibrium_constants(self) -> np.ndarray:
        """Concentration units, (mol/m^3)^(sum nu), one per reaction."""
        return self._array(lib.gas_getEquilibriumConstants, "gas_getEquilibriumConstants", self._R)

    def __repr__(self) -> str:
        if self.closed:
            return "Gas(<closed>)"
        return "Gas({} species, T={:.6g} K, P={:.6g} Pa)".format(self._K, self.temperature, self.pressure)
