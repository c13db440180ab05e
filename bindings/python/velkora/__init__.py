"""Velkora from Python: mechanisms in CHEMKIN format with their
thermodynamics, gas mixtures with their properties, rates and chemical
equilibrium, ideal-gas and batch reactors, reactor networks with
sensitivities, ignition delays, transport properties, and premixed laminar
flames, over the library's C interface.

    >>> import velkora
    >>> gri = velkora.Mechanism("chem.inp", "therm.dat")      # doctest: +SKIP
    >>> velkora.ignition_delay(gri, 1000.0, 13.5 * 101325, "CH4:0.5, O2:1, N2:3.76")  # doctest: +SKIP
    0.0594...

Reactions with constant rate coefficients in a batch reactor:

    >>> import velkora
    >>> r = velkora.Reaction("A => B", 2.0)
    >>> reactor = velkora.Reactor([r])
    >>> reactor.set_concentration("A", 1.0)
    >>> net = velkora.ReactorNet([reactor])
    >>> net.advance(0.5)
    >>> round(reactor.concentration("A"), 6)   # exp(-1)
    0.367879

A gas of a mechanism, its properties and its adiabatic flame temperature:

    >>> gas = velkora.Gas(gri)                                  # doctest: +SKIP
    >>> gas.set_state(298.15, 101325.0, "N2:1")                 # doctest: +SKIP
    >>> gas.set_equivalence_ratio(1.0, "CH4:1", "O2:1, N2:3.76")  # doctest: +SKIP
    >>> gas.equilibrate("HP")                                   # doctest: +SKIP
    >>> gas.temperature                                         # doctest: +SKIP
    2224.6...

The burning velocity of a methane-air flame:

    >>> gri = velkora.Mechanism("chem.inp", "therm.dat", transport="gri30-tran.dat")  # doctest: +SKIP
    >>> tr = velkora.GasTransport.from_mechanism(gri)           # doctest: +SKIP
    >>> flame = velkora.FreeFlame(gri, tr, 300.0, 101325.0, "CH4:1, O2:2, N2:7.52", 0.03)  # doctest: +SKIP
    >>> flame.solve()                                           # doctest: +SKIP
    >>> flame.burning_velocity                                  # doctest: +SKIP
    0.374...

Every failure of the library raises VelkoraError, with the library's message
and the raw status value. Objects delete their handles on close(), on
leaving a `with` block, or when collected; using a closed object raises
VelkoraError. Objects have fixed attributes: assigning one they do not have
raises AttributeError.

The shared library is the one named by the environment variable
VELKORA_LIBRARY, else the one installed with this package, else the one in
the source tree's build folder, else the one the system's loader finds
(libvelkora.so.0).
"""

from ._errors import VelkoraError
from ._version import __version__
from ._library import lib as _lib
from ._library import path as library_path
from ._log import log_level, set_log_level
from ._text import text as _text
from .ignition import ignition_delay, ignition_delay_sensitivities
from .kinetics import Mechanism, Reaction
from .gas import Gas
from .reactors import IdealGasReactor, Reactor, ReactorBase, ReactorNet
from .transport import GasTransport, HardSphereGas, Transport
from .flame import BurnerFlame, FreeFlame

__all__ = [
    "VelkoraError",
    "set_log_level",
    "ignition_delay_sensitivities",
    "log_level",
    "Mechanism",
    "Reaction",
    "Gas",
    "ReactorBase",
    "Reactor",
    "IdealGasReactor",
    "ReactorNet",
    "ignition_delay",
    "Transport",
    "HardSphereGas",
    "GasTransport",
    "FreeFlame",
    "BurnerFlame",
    "version",
    "library_path",
    "__version__",
]


def version() -> str:
    """The version of the library in use, "major.minor.patch"."""
    return _text(_lib.app_version, "app_version")
