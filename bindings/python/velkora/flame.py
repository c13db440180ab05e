"""One-dimensional premixed laminar flames: freely propagating and
burner-stabilised, on adaptive grids."""

from __future__ import annotations

import ctypes
import os
from typing import Dict, Mapping, Optional, Sequence, Union

import numpy as np

from ._errors import check, check_double, fail
from ._handle import HandleOwner
from ._library import lib
from .kinetics import Mechanism
from .transport import GasTransport

_double_p = ctypes.POINTER(ctypes.c_double)

#: Inlet mole fractions: "NAME:VALUE, ..." text, a mapping of names to
#: amounts, or an array with one value per species.
Composition = Union[str, Mapping[str, float], Sequence[float], np.ndarray]


def _composition_text(mechanism: Mechanism, X: Composition) -> bytes:
    if isinstance(X, str):
        return X.encode()
    if isinstance(X, Mapping):
        pairs = X.items()
    else:
        values = np.asarray(X, dtype=float)
        if values.shape != (mechanism.n_species,):
            raise ValueError("expected {} values, one per species, not shape {}".format(
                mechanism.n_species, values.shape))
        pairs = [(name, v) for name, v in zip(mechanism.species, values) if v != 0.0]
    return ", ".join("{}:{!r}".format(name, float(v)) for name, v in pairs).encode()


class _Flame(HandleOwner):
    """What free and burner flames share; see FreeFlame and BurnerFlame."""

    __slots__ = ("_mechanism", "_transport", "_K")
    _what = "flame"

    def _setup(self, handle: int, mechanism: Mechanism, transport: GasTransport) -> None:
        self._own(handle, lib.flame_del)
        self._mechanism = mechanism
        self._transport = transport
        self._K = check(lib.flame_nSpecies(handle), "flame_nSpecies")

    def solve(self, loglevel: int = 0) -> None:
        """Solves the flame, refining the grid until its criteria hold. The
        first solve starts from a ramp to the adiabatic equilibrium; later
        ones from the current solution (continuation). On failure the flame
        keeps the solution it had."""
        status = lib.flame_solve(self._handle, int(loglevel))
        if status != 0:
            fail(status, "flame_solve")

    def set_inlet(self, T: float, P: float, X: Composition) -> None:
        """A new inlet state (K, Pa, mole fractions) for the next solve."""
        status = lib.flame_setInlet(self._handle, float(T), float(P), _composition_text(self._mechanism, X))
        if status != 0:
            fail(status, "flame_setInlet")

    @property
    def burning_velocity(self) -> float:
        """Mass flux over inlet density, m/s."""
        return check_double(lib.flame_burningVelocity(self._handle), "flame_burningVelocity")

    @property
    def mass_flux(self) -> float:
        """The mass flux, kg/m^2/s."""
        return check_double(lib.flame_massFlux(self._handle), "flame_massFlux")

    @property
    def n_points(self) -> int:
        return check(lib.flame_nPoints(self._handle), "flame_nPoints")

    def _per_point(self, function, name: str, per: int = 1) -> np.ndarray:
        n = self.n_points * per
        out = np.empty(n)
        status = function(self._handle, n, out.ctypes.data_as(_double_p))
        if status != 0:
            fail(status, name)
        return out

    @property
    def grid(self) -> np.ndarray:
        """The grid points, m."""
        return self._per_point(lib.flame_grid, "flame_grid")

    @property
    def temperature(self) -> np.ndarray:
        """The temperature at every point, K."""
        return self._per_point(lib.flame_temperature, "flame_temperature")

    @property
    def velocity(self) -> np.ndarray:
        """The flow velocity at every point, m/s."""
        return self._per_point(lib.flame_velocity, "flame_velocity")

    @property
    def mass_fractions(self) -> np.ndarray:
        """Mass fractions, one row per point, one column per species."""
        return self._per_point(lib.flame_massFractions, "flame_massFractions", self._K).reshape(-1, self._K)

    @property
    def mole_fractions(self) -> np.ndarray:
        """Mole fractions, one row per point, one column per species."""
        return self._per_point(lib.flame_moleFractions, "flame_moleFractions", self._K).reshape(-1, self._K)

    def set_refine_criteria(self, ratio: float = 3.0, slope: float = 0.1, curve: float = 0.2,
                            prune: float = 0.0) -> None:
        """Refinement criteria (see flame_setRefineCriteria)."""
        status = lib.flame_setRefineCriteria(self._handle, float(ratio), float(slope), float(curve), float(prune))
        if status != 0:
            fail(status, "flame_setRefineCriteria")

    @property
    def refine_criteria(self) -> Dict[str, float]:
        out = np.empty(4)
        status = lib.flame_refineCriteria(self._handle, 4, out.ctypes.data_as(_double_p))
        if status != 0:
            fail(status, "flame_refineCriteria")
        return dict(zip(("ratio", "slope", "curve", "prune"), out.tolist()))

    @property
    def max_points(self) -> int:
        """Largest number of grid points [1000]."""
        return check(lib.flame_maxPoints(self._handle), "flame_maxPoints")

    @max_points.setter
    def max_points(self, n: int) -> None:
        status = lib.flame_setMaxPoints(self._handle, int(n))
        if status != 0:
            fail(status, "flame_setMaxPoints")

    def set_tolerances(self, rtol: float, atol: float) -> None:
        """Tolerances of the steady solution [1e-5, 1e-9]."""
        status = lib.flame_setTolerances(self._handle, float(rtol), float(atol))
        if status != 0:
            fail(status, "flame_setTolerances")

    def set_transport_options(self, thermal_diffusion: bool = False, multicomponent: bool = False) -> None:
        """Thermal diffusion of the light species; multicomponent diffusion
        (needs a transport evaluator of model "multicomponent")."""
        status = lib.flame_setTransportOptions(self._handle, int(bool(thermal_diffusion)), int(bool(multicomponent)))
        if status != 0:
            fail(status, "flame_setTransportOptions")

    @property
    def statistics(self) -> Dict[str, float]:
        """Newton iterations, Jacobians, time steps, grids solved and the
        seconds in Jacobians, factorizations and residuals."""
        out = np.empty(7)
        status = lib.flame_statistics(self._handle, 7, out.ctypes.data_as(_double_p))
        if status != 0:
            fail(status, "flame_statistics")
        keys = ("newton_iterations", "jacobians", "time_steps", "grids", "jacobian_seconds",
                "factor_seconds", "residual_seconds")
        return dict(zip(keys, out.tolist()))

    def save(self, path: Union[str, os.PathLike]) -> None:
        """Writes grid, settings, species names and solution to a text file."""
        status = lib.flame_save(self._handle, os.fsencode(path))
        if status != 0:
            fail(status, "flame_save")

    def restore(self, path: Union[str, os.PathLike]) -> None:
        """Reads what save() wrote as the start of the next solve."""
        status = lib.flame_restore(self._handle, os.fsencode(path))
        if status != 0:
            fail(status, "flame_restore")


class FreeFlame(_Flame):
    """A freely propagating premixed flame: its burning velocity is the result.

    Args:
        mechanism: the Mechanism of the gas.
        transport: a GasTransport of the mechanism's species
            (GasTransport.from_mechanism).
        T: inlet temperature, K.
        P: pressure, Pa.
        X: inlet mole fractions.
        width: width of the domain, m (widened where the solution needs it).
    """

    __slots__ = ()

    def __init__(self, mechanism: Mechanism, transport: GasTransport, T: float, P: float, X: Composition,
                 width: float) -> None:
        handle = check(lib.flame_newFree(mechanism.handle, transport.handle, float(T), float(P),
                                         _composition_text(mechanism, X), float(width)), "flame_newFree")
        self._setup(handle, mechanism, transport)

    @property
    def fixed_temperature(self) -> float:
        """Temperature of the point that fixes the flame's position, K."""
        return check_double(lib.flame_fixedTemperature(self._handle), "flame_fixedTemperature")

    @fixed_temperature.setter
    def fixed_temperature(self, T: float) -> None:
        status = lib.flame_setFixedTemperature(self._handle, float(T))
        if status != 0:
            fail(status, "flame_setFixedTemperature")


class BurnerFlame(_Flame):
    """A burner-stabilised premixed flame: the mass flux is given.

    Args: those of FreeFlame, and
        mass_flux: through the burner, kg/m^2/s.
    """

    __slots__ = ()

    def __init__(self, mechanism: Mechanism, transport: GasTransport, T: float, P: float, X: Composition,
                 width: float, mass_flux: float) -> None:
        handle = check(lib.flame_newBurner(mechanism.handle, transport.handle, float(T), float(P),
                                           _composition_text(mechanism, X), float(width), float(mass_flux)),
                       "flame_newBurner")
        self._setup(handle, mechanism, transport)

    @_Flame.mass_flux.setter  # type: ignore[attr-defined]
    def mass_flux(self, value: float) -> None:
        status = lib.flame_setMassFlux(self._handle, float(value))
        if status != 0:
            fail(status, "flame_setMassFlux")

    @property
    def energy(self) -> bool:
        """Whether the energy equation is solved (else the given profile holds)."""
        return bool(check(lib.flame_energy(self._handle), "flame_energy"))

    @energy.setter
    def energy(self, on: bool) -> None:
        status = lib.flame_setEnergy(self._handle, int(bool(on)))
        if status != 0:
            fail(status, "flame_setEnergy")

    def set_temperature_profile(self, z: Sequence[float], T: Sequence[float]) -> None:
        """The temperature profile held when the energy equation is off."""
        z = np.ascontiguousarray(z, dtype=float)
        T = np.ascontiguousarray(T, dtype=float)
        if z.shape != T.shape or z.ndim != 1:
            raise ValueError("z and T must be one-dimensional and of one length")
        status = lib.flame_setTemperatureProfile(self._handle, len(z), z.ctypes.data_as(_double_p),
                                                 T.ctypes.data_as(_double_p))
        if status != 0:
            fail(status, "flame_setTemperatureProfile")
