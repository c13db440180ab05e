"""Which reactions control the ignition of methane-air? The sensitivities
d ln tau / d ln k of the ignition delay to every one of GRI-Mech 3.0's 325
reactions at once, by the adjoint method, for the reference chemistry's gri
case (13.5 atm, 1000 K, CH4:O2:N2 = 0.5:1:3.76; scripts/fetch-chemistry.sh):
the 15 largest in a table and a horizontal bar chart, and the time taken next
to one plain ignition.

    python3 ignition_sensitivity.py [--png ignition_sensitivity.png]
"""

import argparse
import os
import time

import numpy as np

import velkora

ATM = 101325.0
CASE = (1000.0, 13.5 * ATM, "CH4:0.5, O2:1, N2:3.76")


def plot(equations, values, tau, path):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(7.4, 5.6))
    y = np.arange(len(values))[::-1]
    ax.barh(y, values, color=["#c0392b" if v < 0 else "#2e86c1" for v in values])
    ax.set_yticks(y)
    ax.set_yticklabels(equations, fontsize=8)
    ax.axvline(0.0, color="black", linewidth=0.8)
    ax.set_xlabel("d ln tau / d ln k")
    ax.set_title("GRI-Mech 3.0, 13.5 atm, 1000 K: tau = {:.4g} ms (T0 + 400 K)".format(1e3 * tau), fontsize=10)
    ax.grid(axis="x", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=120)


def main():
    data = os.environ.get("VELKORA_CHEMISTRY_DATA", "")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mechanism", default=os.path.join(data, "gri", "chemkin", "chem.inp"))
    parser.add_argument("--thermo", default=os.path.join(data, "gri", "chemkin", "therm.dat"))
    parser.add_argument("--png", default="ignition_sensitivity.png", help="'' for no plot")
    args = parser.parse_args()

    mechanism = velkora.Mechanism(args.mechanism, args.thermo)
    start = time.process_time()
    tau, s = velkora.ignition_delay_sensitivities(mechanism, *CASE, rise=400.0, rtol=1e-8, atol=1e-15)
    adjoint = time.process_time() - start
    start = time.process_time()
    plain = velkora.ignition_delay(mechanism, *CASE, rise=400.0, rtol=1e-8, atol=1e-15)
    ignition = time.process_time() - start

    reactions = mechanism.reactions
    order = np.argsort(-np.abs(s))[:15]
    equations = [reactions[i].equation for i in order]
    print("ignition delay (T0 + 400 K): {:.6e} s (one plain ignition: {:.6e} s)".format(tau, plain))
    print("  rank  reaction  d ln tau / d ln k  equation")
    for rank, i in enumerate(order, 1):
        print("  {:4d}  {:8d}  {:17.4f}  {}".format(rank, i + 1, s[i], reactions[i].equation))
    print("all {} sensitivities by the adjoint: {:.3f} s of CPU; one plain ignition: {:.3f} s".format(
        len(s), adjoint, ignition))
    if args.png:
        plot(equations, s[order], tau, args.png)
        print("plot:", args.png)


if __name__ == "__main__":
    main()
