"""What the Python package adds to a call on the success path: `net.time`
through the package against a bare ctypes call of reactornet_time on the
same network, in one process, interleaved, median of the repetitions. Then
what serialising the calls costs: the package loads the library as a PyDLL,
which keeps the interpreter lock during a call; `net.time` as it is against
the same package function over a CDLL entry (which releases the lock and so
lets threads into the library at once), interleaved.

    PYTHONPATH=bindings/python python3 bench/python/call_overhead_bench.py
"""

import ctypes
import statistics
import timeit

import velkora
from velkora import _library
from velkora._library import lib


def main():
    reaction = velkora.Reaction("A => B", 1.0)
    reactor = velkora.Reactor([reaction])
    reactor.set_concentration("A", 1.0)
    net = velkora.ReactorNet([reactor])
    net.advance(0.5)
    handle = net.handle
    bare = lib.reactornet_time  # prototype declared: restype c_double, argtypes [c_int]

    calls = 200000
    package_times, bare_times = [], []
    for _ in range(9):
        package_times.append(timeit.timeit(lambda: net.time, number=calls) / calls)
        bare_times.append(timeit.timeit(lambda: bare(handle), number=calls) / calls)
    p, b = statistics.median(package_times), statistics.median(bare_times)
    print("net.time through the package: {:.0f} ns; bare ctypes reactornet_time: {:.0f} ns; "
          "ratio {:.2f} (goal: at most 2)".format(1e9 * p, 1e9 * b, p / b))

    # The package's call of reactornet_time, once on its PyDLL entry, once on
    # a CDLL entry of the same function (patched in for the measurement).
    unlocked = ctypes.CDLL(_library.path).reactornet_time
    unlocked.restype, unlocked.argtypes = _library.PROTOTYPES["reactornet_time"]
    locked = lib.reactornet_time
    locked_times, unlocked_times = [], []
    for _ in range(9):
        locked_times.append(timeit.timeit(lambda: locked(handle), number=calls) / calls)
        unlocked_times.append(timeit.timeit(lambda: unlocked(handle), number=calls) / calls)
    l, u = statistics.median(locked_times), statistics.median(unlocked_times)
    print("reactornet_time keeping the interpreter lock (PyDLL): {:.0f} ns; releasing it (CDLL): {:.0f} ns; "
          "serialising costs {:+.1f} % of net.time ({:.0f} ns; goal: at most 5 %)".format(
              1e9 * l, 1e9 * u, 100.0 * (l - u) / p, 1e9 * p))



if __name__ == "__main__":
    main()
