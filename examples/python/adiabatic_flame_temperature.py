"""Adiabatic flame temperatures of methane-air and hydrogen-air over the
equivalence ratio, at 1 atm from 298.15 K, with the GRI-Mech 3.0 mechanism
of the reference chemistry (scripts/fetch-chemistry.sh): the HP equilibrium
of each mixture, a table on standard output and a plot.

    python3 adiabatic_flame_temperature.py [--png flame_temperatures.png]
"""

import argparse
import os

import numpy as np

import velkora

ATM = 101325.0
FUELS = (("methane", "CH4:1"), ("hydrogen", "H2:1"))
AIR = "O2:1, N2:3.76"


def flame_temperatures(mechanism, ratios, T0=298.15, P=ATM):
    """{fuel name: T_ad per ratio} and the iterations each took."""
    gas = velkora.Gas(mechanism)
    result, iterations = {}, {}
    for name, fuel in FUELS:
        temps, its = [], []
        for phi in ratios:
            gas.set_state(T0, P, "N2:1")
            gas.set_equivalence_ratio(phi, fuel, AIR)
            gas.equilibrate("HP")
            temps.append(gas.temperature)
            its.append(gas.equilibrium_statistics["iterations"])
        result[name], iterations[name] = np.array(temps), its
    return result, iterations


def plot(ratios, result, path):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(6.4, 4.2))
    for name, temps in result.items():
        ax.plot(ratios, temps, label=name + "-air")
    ax.set_xlabel("equivalence ratio")
    ax.set_ylabel("adiabatic flame temperature (K)")
    ax.set_title("HP equilibrium at 1 atm from 298.15 K (GRI-Mech 3.0)")
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=120)


def main():
    data = os.environ.get("VELKORA_CHEMISTRY_DATA", "")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mechanism", default=os.path.join(data, "gri", "chemkin", "chem.inp"))
    parser.add_argument("--thermo", default=os.path.join(data, "gri", "chemkin", "therm.dat"))
    parser.add_argument("--png", default="flame_temperatures.png", help="'' for no plot")
    args = parser.parse_args()

    ratios = np.round(np.arange(0.4, 4.0001, 0.1), 10)
    mechanism = velkora.Mechanism(args.mechanism, args.thermo)
    result, iterations = flame_temperatures(mechanism, ratios)
    print("  phi   T_ad methane (K)   T_ad hydrogen (K)")
    for i, phi in enumerate(ratios):
        print("{:5.2f}   {:16.2f}   {:17.2f}".format(phi, result["methane"][i], result["hydrogen"][i]))
    for name in result:
        k = int(np.argmax(result[name]))
        print("{}: highest {:.1f} K at phi {:.1f}; iterations per equilibrium {}-{}".format(
            name, result[name][k], ratios[k], min(iterations[name]), max(iterations[name])))
    if args.png:
        plot(ratios, result, args.png)
        print("plot:", args.png)


if __name__ == "__main__":
    main()
