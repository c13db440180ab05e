"""Finding and loading the shared library, and the prototype of every C
function of its interface, declared once.

The library is loaded as a PyDLL: a call into it keeps the interpreter lock,
so Python threads call it one at a time. Its registries are not synchronised
(callers serialise their use), and this is how the package serialises
without a lock of its own, at no cost per call. A long call (an integration)
holds the other threads meanwhile: for parallel work use processes (or MPI),
as the examples do."""

from __future__ import annotations

import ctypes
import glob
import os

_c_int = ctypes.c_int
_c_double = ctypes.c_double
_c_char_p = ctypes.c_char_p
_int_p = ctypes.POINTER(ctypes.c_int)
_double_p = ctypes.POINTER(ctypes.c_double)
_char_pp = ctypes.POINTER(ctypes.c_char_p)

#: The log writer callback type of app_setLogWriter.
LOG_WRITER = ctypes.CFUNCTYPE(None, ctypes.c_char_p, ctypes.c_void_p)
#: The log callback type of app_setLogCallback: level, message, data.
LOG_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p)

#: name: (result type, argument types). Every function the C header
#: declares; tests compare this table with the header.
PROTOTYPES = {
    # error stack, log, version
    "app_errorCount": (_c_int, []),
    "app_lastError": (_c_int, [_c_int, _c_char_p]),
    "app_popError": (_c_int, []),
    "app_clearErrors": (_c_int, []),
    "app_version": (_c_int, [_c_int, _c_char_p]),
    "app_setLogWriter": (_c_int, [LOG_WRITER, ctypes.c_void_p]),
    "app_setLogCallback": (_c_int, [LOG_CALLBACK, ctypes.c_void_p]),
    "app_setLogLevel": (_c_int, [_c_int]),
    "app_logLevel": (_c_int, []),
    # reactions
    "rxn_new": (_c_int, []),
    "rxn_equation": (_c_int, [_c_int, _c_int, _c_char_p]),
    "rxn_type": (_c_int, [_c_int, _c_int, _c_char_p]),
    "rxn_id": (_c_int, [_c_int, _c_int, _c_char_p]),
    "rxn_setId": (_c_int, [_c_int, _c_char_p]),
    "rxn_usesThirdBody": (_c_int, [_c_int]),
    "rxn_valid": (_c_int, [_c_int]),
    "rxn_allowNonreactantOrders": (_c_int, [_c_int]),
    "rxn_setAllowNonreactantOrders": (_c_int, [_c_int, _c_int]),
    "rxn_del": (_c_int, [_c_int]),
    "rxn_cabinetSize": (_c_int, []),
    "mech_newReaction": (_c_int, [_c_char_p, _c_double, _c_double]),
    # mechanisms
    "mech_load": (_c_int, [_c_char_p, _c_char_p]),
    "mech_nSpecies": (_c_int, [_c_int]),
    "mech_nReactions": (_c_int, [_c_int]),
    "mech_speciesName": (_c_int, [_c_int, _c_int, _c_int, _c_char_p]),
    "mech_speciesIndex": (_c_int, [_c_int, _c_char_p]),
    "mech_speciesCp": (_c_double, [_c_int, _c_int, _c_double]),
    "mech_speciesEnthalpy": (_c_double, [_c_int, _c_int, _c_double]),
    "mech_speciesEntropy": (_c_double, [_c_int, _c_int, _c_double]),
    "mech_reaction": (_c_int, [_c_int, _c_int]),
    "mech_del": (_c_int, [_c_int]),
    "mech_cabinetSize": (_c_int, []),
    # gas mixtures and equilibrium
    "gas_new": (_c_int, [_c_int]),
    "gas_del": (_c_int, [_c_int]),
    "gas_cabinetSize": (_c_int, []),
    "gas_nSpecies": (_c_int, [_c_int]),
    "gas_nReactions": (_c_int, [_c_int]),
    "gas_setState_TPX": (_c_int, [_c_int, _c_double, _c_double, _c_char_p]),
    "gas_setState_TPY": (_c_int, [_c_int, _c_double, _c_double, _c_char_p]),
    "gas_setState_TPXArray": (_c_int, [_c_int, _c_double, _c_double, _c_int, _double_p]),
    "gas_setState_TPYArray": (_c_int, [_c_int, _c_double, _c_double, _c_int, _double_p]),
    "gas_setState_HP": (_c_int, [_c_int, _c_double, _c_double]),
    "gas_setState_SP": (_c_int, [_c_int, _c_double, _c_double]),
    "gas_setState_UV": (_c_int, [_c_int, _c_double, _c_double]),
    "gas_setState_SV": (_c_int, [_c_int, _c_double, _c_double]),
    "gas_setState_TV": (_c_int, [_c_int, _c_double, _c_double]),
    "gas_setEquivalenceRatio": (_c_int, [_c_int, _c_double, _c_char_p, _c_char_p]),
    "gas_equilibrate": (_c_int, [_c_int, _c_char_p]),
    "gas_equilibrateLog": (_c_int, [_c_int, _c_char_p, _c_int]),
    "gas_equilibriumIterations": (_c_int, [_c_int]),
    "gas_equilibriumTemperatureIterations": (_c_int, [_c_int]),
    "gas_equilibriumResidual": (_c_double, [_c_int]),
    "gas_setEquilibriumMaxIterations": (_c_int, [_c_int, _c_int]),
    "gas_equilibriumMaxIterations": (_c_int, [_c_int]),
    "gas_setEquilibriumTolerance": (_c_int, [_c_int, _c_double]),
    "gas_equilibriumTolerance": (_c_double, [_c_int]),
    "gas_temperature": (_c_double, [_c_int]),
    "gas_pressure": (_c_double, [_c_int]),
    "gas_density": (_c_double, [_c_int]),
    "gas_meanMolarMass": (_c_double, [_c_int]),
    "gas_moleFraction": (_c_double, [_c_int, _c_char_p]),
    "gas_massFraction": (_c_double, [_c_int, _c_char_p]),
    "gas_getMoleFractions": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getMassFractions": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getConcentrations": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getChemPotentials": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_cp_mass": (_c_double, [_c_int]),
    "gas_cp_mole": (_c_double, [_c_int]),
    "gas_cv_mass": (_c_double, [_c_int]),
    "gas_cv_mole": (_c_double, [_c_int]),
    "gas_enthalpy_mass": (_c_double, [_c_int]),
    "gas_enthalpy_mole": (_c_double, [_c_int]),
    "gas_intEnergy_mass": (_c_double, [_c_int]),
    "gas_intEnergy_mole": (_c_double, [_c_int]),
    "gas_entropy_mass": (_c_double, [_c_int]),
    "gas_entropy_mole": (_c_double, [_c_int]),
    "gas_gibbs_mass": (_c_double, [_c_int]),
    "gas_gibbs_mole": (_c_double, [_c_int]),
    "gas_getNetProductionRates": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getFwdRatesOfProgress": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getRevRatesOfProgress": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getNetRatesOfProgress": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getFwdRateConstants": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getRevRateConstants": (_c_int, [_c_int, _c_int, _double_p]),
    "gas_getEquilibriumConstants": (_c_int, [_c_int, _c_int, _double_p]),
    # reactors
    "reactor_new": (_c_int, [_c_int, _int_p]),
    "reactor_nSpecies": (_c_int, [_c_int]),
    "reactor_speciesName": (_c_int, [_c_int, _c_int, _c_int, _c_char_p]),
    "reactor_setConcentration": (_c_int, [_c_int, _c_char_p, _c_double]),
    "reactor_concentration": (_c_double, [_c_int, _c_char_p]),
    "reactor_newIdealGas": (_c_int, [_c_int, _c_char_p, _c_double, _c_double, _c_char_p]),
    "reactor_temperature": (_c_double, [_c_int]),
    "reactor_pressure": (_c_double, [_c_int]),
    "reactor_density": (_c_double, [_c_int]),
    "reactor_moleFraction": (_c_double, [_c_int, _c_char_p]),
    "reactor_massFraction": (_c_double, [_c_int, _c_char_p]),
    "reactor_setSensitivities": (_c_int, [_c_int, _c_int]),
    "reactornet_ignitionSensitivities": (_c_double, [_c_int, _c_int, _c_double, _c_int, _double_p]),
    "reactornet_componentSensitivities": (_c_double, [_c_int, _c_char_p, _c_int, _c_double, _c_int, _double_p]),
    "reactornet_setEndTime": (_c_int, [_c_int, _c_double]),
    "reactornet_setRateMultiplier": (_c_int, [_c_int, _c_int, _c_double]),
    "reactor_del": (_c_int, [_c_int]),
    "reactor_cabinetSize": (_c_int, []),
    # reactor networks
    "reactornet_new": (_c_int, [_c_int, _int_p]),
    "reactornet_setInitialTime": (_c_int, [_c_int, _c_double]),
    "reactornet_setMaxTimeStep": (_c_int, [_c_int, _c_double]),
    "reactornet_setTolerances": (_c_int, [_c_int, _c_double, _c_double]),
    "reactornet_setSensitivityTolerances": (_c_int, [_c_int, _c_double, _c_double]),
    "reactornet_advance": (_c_int, [_c_int, _c_double]),
    "reactornet_step": (_c_double, [_c_int]),
    "reactornet_time": (_c_double, [_c_int]),
    "reactornet_rtol": (_c_double, [_c_int]),
    "reactornet_atol": (_c_double, [_c_int]),
    "reactornet_sensitivity": (_c_double, [_c_int, _c_char_p, _c_int, _c_int]),
    "reactornet_del": (_c_int, [_c_int]),
    "reactornet_cabinetSize": (_c_int, []),
    # transport evaluators
    "trans_transportModel": (_c_int, [_c_int, _c_int, _c_char_p]),
    "trans_viscosity": (_c_double, [_c_int]),
    "trans_thermalConductivity": (_c_double, [_c_int]),
    "trans_electricalConductivity": (_c_double, [_c_int]),
    "trans_getThermalDiffCoeffs": (_c_int, [_c_int, _c_int, _double_p]),
    "trans_getMixDiffCoeffs": (_c_int, [_c_int, _c_int, _double_p]),
    "trans_getBinaryDiffCoeffs": (_c_int, [_c_int, _c_int, _c_int, _double_p]),
    "trans_getMultiDiffCoeffs": (_c_int, [_c_int, _c_int, _c_int, _double_p]),
    "trans_getMolarFluxes": (_c_int, [_c_int, _c_int, _double_p, _c_int, _double_p, _c_double, _c_int, _double_p]),
    "trans_getMassFluxes": (_c_int, [_c_int, _c_int, _double_p, _c_int, _double_p, _c_double, _c_int, _double_p]),
    "trans_del": (_c_int, [_c_int]),
    "trans_cabinetSize": (_c_int, []),
    "gastrans_new": (_c_int, [_c_int, _double_p, _double_p, _double_p]),
    "gastrans_newFromSpecies": (_c_int, [_c_int, _char_pp, _c_char_p]),
    "gastrans_newFromMechanism": (_c_int, [_c_int, _c_char_p, _c_char_p]),
    # flames
    "flame_newFree": (_c_int, [_c_int, _c_int, _c_double, _c_double, _c_char_p, _c_double]),
    "flame_newBurner": (_c_int, [_c_int, _c_int, _c_double, _c_double, _c_char_p, _c_double, _c_double]),
    "flame_del": (_c_int, [_c_int]),
    "flame_cabinetSize": (_c_int, []),
    "flame_solve": (_c_int, [_c_int, _c_int]),
    "flame_burningVelocity": (_c_double, [_c_int]),
    "flame_massFlux": (_c_double, [_c_int]),
    "flame_nPoints": (_c_int, [_c_int]),
    "flame_nSpecies": (_c_int, [_c_int]),
    "flame_setInlet": (_c_int, [_c_int, _c_double, _c_double, _c_char_p]),
    "flame_setMassFlux": (_c_int, [_c_int, _c_double]),
    "flame_setFixedTemperature": (_c_int, [_c_int, _c_double]),
    "flame_fixedTemperature": (_c_double, [_c_int]),
    "flame_setRefineCriteria": (_c_int, [_c_int, _c_double, _c_double, _c_double, _c_double]),
    "flame_refineCriteria": (_c_int, [_c_int, _c_int, _double_p]),
    "flame_setMaxPoints": (_c_int, [_c_int, _c_int]),
    "flame_maxPoints": (_c_int, [_c_int]),
    "flame_setTolerances": (_c_int, [_c_int, _c_double, _c_double]),
    "flame_setTransportOptions": (_c_int, [_c_int, _c_int, _c_int]),
    "flame_setUpwind": (_c_int, [_c_int, _c_int]),
    "flame_setEnergy": (_c_int, [_c_int, _c_int]),
    "flame_energy": (_c_int, [_c_int]),
    "flame_setTemperatureProfile": (_c_int, [_c_int, _c_int, _double_p, _double_p]),
    "flame_grid": (_c_int, [_c_int, _c_int, _double_p]),
    "flame_temperature": (_c_int, [_c_int, _c_int, _double_p]),
    "flame_velocity": (_c_int, [_c_int, _c_int, _double_p]),
    "flame_massFractions": (_c_int, [_c_int, _c_int, _double_p]),
    "flame_moleFractions": (_c_int, [_c_int, _c_int, _double_p]),
    "flame_statistics": (_c_int, [_c_int, _c_int, _double_p]),
    "flame_save": (_c_int, [_c_int, _c_char_p]),
    "flame_restore": (_c_int, [_c_int, _c_char_p]),
    "gastrans_newFromParameters": (
        _c_int,
        [_c_int, _char_pp, _double_p, _int_p, _double_p, _double_p, _double_p, _double_p, _double_p, _double_p,
         _c_char_p],
    ),
    "gastrans_setState": (_c_int, [_c_int, _c_double, _c_double, _c_int, _double_p]),
    "gastrans_nSpecies": (_c_int, [_c_int]),
    "gastrans_speciesName": (_c_int, [_c_int, _c_int, _c_int, _c_char_p]),
}


def _candidates() -> list:
    """Where the library may be, in order of preference."""
    explicit = os.environ.get("VELKORA_LIBRARY")
    if explicit:
        return [explicit]
    found = []
    try:  # written by `cmake --install` next to the installed package
        from . import _installed

        found.append(_installed.LIBRARY)
    except ImportError:
        pass
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", "..", ".."))
    for build in sorted(glob.glob(os.path.join(root, "build*"))):
        found.extend(sorted(glob.glob(os.path.join(build, "libvelkora.so*"))))
    # Last, whatever the system's loader finds (an install under /usr/local,
    # or a pip-installed package with the library on LD_LIBRARY_PATH).
    found.append("libvelkora.so.0")
    return found


def load() -> tuple:
    """The shared library with every prototype declared."""
    tried = []
    for path in _candidates():
        if os.sep in path and not os.path.exists(path):
            tried.append(path)
            continue
        try:
            lib = ctypes.PyDLL(path)
        except OSError as err:
            tried.append("{} ({})".format(path, err))
            continue
        for name, (restype, argtypes) in PROTOTYPES.items():
            function = getattr(lib, name)
            function.restype = restype
            function.argtypes = argtypes
        return lib, path
    raise OSError(
        "velkora: cannot find libvelkora.so; set VELKORA_LIBRARY to its path"
        + (" (tried: " + ", ".join(tried) + ")" if tried else "")
    )


lib, path = load()


def unchecked(name: str):
    """A second entry to a function of (int, ...) arguments, with its result
    type but without argument conversion: a third cheaper per call, for loops
    that call it once per integrator step with ints they have checked."""
    restype, argtypes = PROTOTYPES[name]
    assert all(a is ctypes.c_int for a in argtypes), name
    function = ctypes.PyDLL(path)[name]
    function.restype = restype
    return function
