"""Laminar burning velocities of methane-air (GRI-Mech 3.0, its transport
data) over equivalence ratios 0.6-1.5 and of hydrogen-air (Burke et al.'s
mechanism) over 0.5-4, at 1 atm, against measurements: a CSV table and a
plot.

Each curve is computed by continuation: a flame starts from the converged
flame of the neighbouring ratio. The methane measurements are those of
Vagelopoulos, Egolfopoulos and Law (data/methane-air-burning-velocities.csv);
for hydrogen the plot shows the band of the measurements of Tse, Zhu and Law
(2000), Kwon and Faeth (2001) and Dowdy, Smith and Taylor (1990): 2.0-2.4 m/s
at phi = 1 and a peak of 2.7-3.2 m/s between phi 1.5 and 2.0.

Runs in one process, or under MPI with mpi4py: each rank takes a contiguous
share of each curve's ratios and continues through it from the ratio nearest
to 1 (a fresh start), and rank 0 gathers the shares. Rank 0 prints each flame
as it converges.

    python3 flame_speed.py [--csv flame_speed.csv] [--png flame_speed.png]
    mpirun -n 4 python3 flame_speed.py
"""

import argparse
import csv
import os
import sys
import time

import velkora

ATM = 101325.0
HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")


def numbers(text):
    """"0.6:1.5:0.1" (first, last, step) or "0.5,1,2"."""
    if ":" in text:
        first, last, step = (float(v) for v in text.split(":"))
        count = int(round((last - first) / step)) + 1
        return [round(first + i * step, 10) for i in range(count)]
    return [float(v) for v in text.split(",")]


def communicator(use_mpi):
    if not use_mpi:
        return None
    try:
        from mpi4py import MPI
    except ImportError:
        return None
    return MPI.COMM_WORLD


def share(values, rank, size):
    """The contiguous share of `values` (sorted) of this rank."""
    n = len(values)
    return values[rank * n // size:(rank + 1) * n // size]


def continuation_order(values):
    """From the value nearest to 1 outwards: down to the smallest, then up."""
    if not values:
        return []
    start = min(range(len(values)), key=lambda i: abs(values[i] - 1.0))
    return [values[i] for i in range(start, -1, -1)] + values[start + 1:]


def curve(fuel, fuel_per_phi, oxidizer, mechanism, transport, T, ratios, width, rank, log):
    """(phi, S_L, points, seconds) of each ratio, by continuation; the
    mixture is fuel:(phi * fuel_per_phi) with the oxidizer."""
    rows = []
    flame = None
    order = continuation_order(ratios)
    for i, phi in enumerate(order):
        # Back to the start of the second branch: from the first flame again.
        if i > 0 and phi > order[0] and order[i - 1] < order[0]:
            flame.restore(log["saved"])
        composition = "{}:{!r}, {}".format(fuel, phi * fuel_per_phi, oxidizer)
        start = time.perf_counter()
        if flame is None:
            flame = velkora.FreeFlame(mechanism, transport, T, ATM, composition, width)
        else:
            flame.set_inlet(T, ATM, composition)
        flame.solve()
        seconds = time.perf_counter() - start
        if i == 0:
            flame.save(log["saved"])
        rows.append((phi, flame.burning_velocity, flame.n_points, seconds))
        if rank == 0:
            print("{} phi {:5.2f}: S_L {:7.2f} cm/s on {:4d} points, {:6.2f} s".format(
                fuel, phi, 100.0 * rows[-1][1], rows[-1][2], seconds), flush=True)
    return sorted(rows)


def measured_methane():
    path = os.path.join(DATA, "methane-air-burning-velocities.csv")
    with open(path) as f:
        rows = list(csv.DictReader(f))
    return [float(r["phi"]) for r in rows], [float(r["S_L_cm_per_s"]) for r in rows]


def plot(methane, hydrogen, path):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.patches as patches
    import matplotlib.pyplot as plt

    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4.5))
    phi, sl = measured_methane()
    a.plot(phi, sl, "ks", markersize=4, label="measured (Vagelopoulos et al.)")
    if methane:
        a.plot([r[0] for r in methane], [100 * r[1] for r in methane], "o-", label="Velkora, GRI-Mech 3.0")
    a.set_xlabel("equivalence ratio")
    a.set_ylabel("S_L (cm/s)")
    a.set_title("CH4-air, 300 K, 1 atm")
    a.grid(alpha=0.3)
    a.legend(fontsize=8)
    b.add_patch(patches.Rectangle((0.95, 2.0), 0.1, 0.4, color="0.8", label="measured band"))
    b.add_patch(patches.Rectangle((1.5, 2.7), 0.5, 0.5, color="0.8"))
    if hydrogen:
        b.plot([r[0] for r in hydrogen], [r[1] for r in hydrogen], "o-", color="C1", label="Velkora, Burke et al.")
    b.set_xlabel("equivalence ratio")
    b.set_ylabel("S_L (m/s)")
    b.set_title("H2-air, 298 K, 1 atm")
    b.grid(alpha=0.3)
    b.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=110)


def main(argv=None):
    cases = os.environ.get("VELKORA_CHEMISTRY_DATA", "")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--gri", default=os.path.join(cases, "gri", "chemkin"),
                        help="folder of GRI-Mech 3.0's chem.inp and therm.dat")
    parser.add_argument("--methane", default="0.6:1.5:0.1", help="ratios, first:last:step or a list; '' for none")
    parser.add_argument("--hydrogen", default="0.5,0.75,1,1.5,2,2.5,3,3.5,4", help="ratios; '' for none")
    parser.add_argument("--csv", default="flame_speed.csv")
    parser.add_argument("--png", default="flame_speed.png", help="'' for no plot")
    parser.add_argument("--no-mpi", action="store_true", help="run in one process even with mpi4py")
    args = parser.parse_args(argv)

    comm = communicator(not args.no_mpi)
    rank = comm.Get_rank() if comm else 0
    size = comm.Get_size() if comm else 1
    velkora.set_log_level(0)  # the mechanisms' notes aside
    log = {"saved": "flame_speed.rank{}.tmp".format(rank)}
    start = time.perf_counter()
    mine = {"CH4": [], "H2": []}
    if args.methane:
        gri = velkora.Mechanism(os.path.join(args.gri, "chem.inp"), os.path.join(args.gri, "therm.dat"),
                                transport=os.path.join(DATA, "gri30-tran.dat"))
        mine["CH4"] = curve("CH4", 1.0, "O2:2, N2:7.52", gri, velkora.GasTransport.from_mechanism(gri), 300.0,
                            share(numbers(args.methane), rank, size), 0.03, rank, log)
    if args.hydrogen:
        burke = velkora.Mechanism(os.path.join(DATA, "burke2011-h2.inp"))
        mine["H2"] = curve("H2", 2.0, "O2:1, N2:3.76", burke, velkora.GasTransport.from_mechanism(burke), 298.0,
                           share(numbers(args.hydrogen), rank, size), 0.01, rank, log)
    if os.path.exists(log["saved"]):
        os.remove(log["saved"])
    shares = comm.gather(mine, root=0) if comm else [mine]
    elapsed = time.perf_counter() - start
    if rank != 0:
        return 0
    methane = sorted(r for s in shares for r in s["CH4"])
    hydrogen = sorted(r for s in shares for r in s["H2"])
    with open(args.csv, "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(["fuel", "phi", "S_L_m_per_s", "points", "seconds"])
        for fuel, rows in (("CH4", methane), ("H2", hydrogen)):
            for row in rows:
                writer.writerow([fuel] + [repr(v) for v in row])
    if args.png:
        plot(methane, hydrogen, args.png)
    print("{} flames on {} rank(s) in {:.1f} s; wrote {}{}".format(
        len(methane) + len(hydrogen), size, elapsed, args.csv, " and " + args.png if args.png else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
