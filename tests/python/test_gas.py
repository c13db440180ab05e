"""Gas mixtures from Python: the adiabatic flame temperature, the
equilibrium's chemical potentials, property pairs, rates, and refused input.

The mechanisms come from the chemFoam cases of Debian's openfoam-examples
(scripts/fetch-chemistry.sh); without them the tests are skipped, unless
VELKORA_REQUIRE_CHEMISTRY_DATA is set."""

import math
import os

import numpy as np
import pytest

import velkora

DATA = os.environ.get("VELKORA_CHEMISTRY_DATA", "")
ATM = 101325.0
R = 8.314462618


def case(name):
    path = os.path.join(DATA, name, "chemkin")
    if not DATA or not os.path.exists(os.path.join(path, "chem.inp")):
        if os.environ.get("VELKORA_REQUIRE_CHEMISTRY_DATA"):
            pytest.fail(f"no reference data for the case {name} under '{DATA}' (scripts/fetch-chemistry.sh)")
        pytest.skip("no reference data (scripts/fetch-chemistry.sh)")
    return os.path.join(path, "chem.inp"), os.path.join(path, "therm.dat")


@pytest.fixture(scope="module")
def gri():
    return velkora.Mechanism(*case("gri"))


def test_methane_air_burns_at_the_published_adiabatic_flame_temperature(gri):
    # 2226 K: NASA's equilibrium program (Gordon and McBride, RP-1311) for
    # stoichiometric methane-air from 298.15 K at 1 atm.
    gas = velkora.Gas(gri)
    gas.set_state(298.15, ATM, "N2:1")
    gas.set_equivalence_ratio(1.0, "CH4:1", "O2:1, N2:3.76")
    h0 = gas.enthalpy_mass
    gas.equilibrate("HP")
    assert abs(gas.temperature - 2226.0) < 2.0
    assert abs(gas.enthalpy_mass - h0) < 1e-6 * gas.cp_mass
    stats = gas.equilibrium_statistics
    assert 0 < stats["iterations"] <= 100 and stats["element_residual"] <= 1e-12
    assert gas.mole_fractions.sum() == pytest.approx(1.0, abs=1e-14)


def test_equilibrium_chemical_potentials_balance_every_reaction_written_by_hand(gri):
    # At equilibrium the potentials of any element-conserving combination
    # cancel: 2 H2O = 2 H2 + O2, CO2 + H2 = CO + H2O, N2 + O2 = 2 NO.
    gas = velkora.Gas(gri)
    gas.set_state(2500.0, 2 * ATM, {"CH4": 1.0, "O2": 2.0, "N2": 7.52})
    gas.equilibrate("TP")
    mu = dict(zip(gas.species, gas.chemical_potentials))
    RT = R * 2500.0
    for combination in ({"H2O": -2, "H2": 2, "O2": 1}, {"CO2": -1, "H2": -1, "CO": 1, "H2O": 1},
                        {"N2": -1, "O2": -1, "NO": 2}):
        assert abs(sum(nu * mu[k] for k, nu in combination.items())) < 1e-8 * RT, combination
    # and the rates balance: forward and reverse rates of progress agree
    qf, qr = gas.forward_rates_of_progress, gas.reverse_rates_of_progress
    reversible = qr > 0
    assert reversible.sum() > 250
    np.testing.assert_allclose(qf[reversible], qr[reversible], rtol=1e-6)


def test_pairs_give_back_the_state_and_cp_is_the_slope_of_h(gri):
    gas = velkora.Gas(gri)
    x = np.zeros(gas.n_species)
    x[gri.species_index("CH4")], x[gri.species_index("O2")], x[gri.species_index("N2")] = 1.0, 2.0, 7.52
    gas.set_state(1234.5, 3e5, x)
    T, P, h, s, v = gas.temperature, gas.pressure, gas.enthalpy_mass, gas.entropy_mass, 1 / gas.density
    for setter, args in ((gas.set_HP, (h, P)), (gas.set_SP, (s, P)), (gas.set_SV, (s, v))):
        gas.set_state(600.0, 1e5, x)
        setter(*args)
        assert gas.temperature == pytest.approx(T, rel=1e-9)
        assert gas.pressure == pytest.approx(P, rel=1e-9)
    dT = 0.1
    gas.set_state(T + dT, P, x)
    hp = gas.enthalpy_mass
    gas.set_state(T - dT, P, x)
    hm = gas.enthalpy_mass
    gas.set_state(T, P, x)
    assert gas.cp_mass == pytest.approx((hp - hm) / (2 * dT), rel=1e-7)
    assert gas.gibbs_mass == pytest.approx(gas.enthalpy_mass - T * gas.entropy_mass, rel=1e-12)


def test_faults_raise_the_library_message_and_keep_the_state(gri):
    gas = velkora.Gas(gri)
    gas.set_state(500.0, ATM, "CH4:1, O2:2")
    before = gas.mole_fractions
    with pytest.raises(velkora.VelkoraError) as err:
        gas.equilibrate("XY")
    assert err.value.message == "gas_equilibrate: Unknown property pair 'XY': give one of TP, HP, SP, TV, UV, SV."
    with pytest.raises(velkora.VelkoraError) as err:
        gas.set_state(float("nan"), ATM, "CH4:1")
    assert err.value.message == "IdealGasMixture::setState_TPX: The temperature must be positive and finite, not nan."
    with pytest.raises(velkora.VelkoraError):
        gas.set_state(300.0, ATM, "XX:1")
    with pytest.raises(ValueError):
        gas.set_state(300.0, ATM, [1.0, 2.0])
    assert gas.temperature == 500.0
    np.testing.assert_array_equal(gas.mole_fractions, before)
    with pytest.raises(AttributeError):
        gas.temperature = 300.0
    gas.close()
    with pytest.raises(velkora.VelkoraError, match="the gas is closed"):
        gas.pressure


def test_the_flame_temperature_example_prints_its_table_and_plot(tmp_path, gri):
    import subprocess
    import sys

    pytest.importorskip("matplotlib")
    script = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "python", "adiabatic_flame_temperature.py")
    picture = tmp_path / "t.png"
    out = subprocess.run([sys.executable, script, "--png", str(picture)], check=True, capture_output=True, text=True,
                         timeout=300).stdout
    rows = {float(line.split()[0]): [float(v) for v in line.split()[1:]] for line in out.splitlines()
            if line[:5].strip().replace(".", "").isdigit()}
    assert len(rows) == 37 and min(rows) == 0.4 and max(rows) == 4.0
    assert abs(rows[1.0][0] - 2226.0) < 2.0
    assert picture.stat().st_size > 10000
