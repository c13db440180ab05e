import ctypes
import math
import os

import numpy as np
import pytest

import velkora


def consecutive(k1, k2, a0):
    """A => B => C in one reactor."""
    r1 = velkora.Reaction("A => B", k1)
    r2 = velkora.Reaction("B => C", k2)
    reactor = velkora.Reactor([r1, r2])
    reactor.concentrations = {"A": a0}
    net = velkora.ReactorNet([reactor])
    net.set_tolerances(1e-10, 1e-14)
    net.set_sensitivity_tolerances(1e-8, 1e-12)
    return reactor, net


def test_consecutive_reactions_follow_the_analytic_solution():
    k1, k2, a0 = 2.0, 0.5, 3.0
    reactor, net = consecutive(k1, k2, a0)
    assert reactor.species == ["A", "B", "C"]
    for t in (0.1, 0.5, 1.0, 3.0):
        net.advance(t)
        assert net.time == t
        a = a0 * math.exp(-k1 * t)
        b = a0 * k1 / (k2 - k1) * (math.exp(-k1 * t) - math.exp(-k2 * t))
        c = a0 - a - b
        np.testing.assert_allclose(reactor.concentrations, [a, b, c], rtol=1e-7, atol=1e-12)
        # d ln[A] / d ln k1 = -k1 t, and [A] does not depend on k2.
        assert net.sensitivity("A", 0) == pytest.approx(-k1 * t, rel=1e-5)
        assert abs(net.sensitivity("A", 1)) < 1e-6


def test_network_settings_and_steps():
    reactor, net = consecutive(1.0, 1.0, 1.0)
    assert (net.rtol, net.atol) == (1e-10, 1e-14)
    net.set_initial_time(2.0)
    net.set_max_time_step(0.01)
    t = net.step()
    assert 2.0 < t <= 2.01
    with pytest.raises(velkora.VelkoraError) as caught:
        net.advance(1.0)
    assert "lies before the current time" in str(caught.value)
    with pytest.raises(velkora.VelkoraError):
        net.set_tolerances(-1.0, 1e-12)
    with pytest.raises(velkora.VelkoraError) as caught:
        velkora.ReactorNet([reactor, reactor])
    assert caught.value.status == -2
    with pytest.raises(TypeError):
        velkora.ReactorNet([object()])


def test_ignition_delay_sensitivities_by_the_adjoint_agree_with_two_scaled_ignitions():
    data = os.environ.get("VELKORA_CHEMISTRY_DATA", "")
    path = os.path.join(data, "h2", "chemkin")
    if not data or not os.path.exists(os.path.join(path, "chem.inp")):
        if os.environ.get("VELKORA_REQUIRE_CHEMISTRY_DATA"):
            pytest.fail("no reference data for the case h2 (scripts/fetch-chemistry.sh)")
        pytest.skip("no reference data (scripts/fetch-chemistry.sh)")
    mech = velkora.Mechanism(os.path.join(path, "chem.inp"), os.path.join(path, "therm.dat"))
    args = (mech, 1000.0, 2 * 101325.0, "H2:1, O2:1, N2:3.76")
    tau, s = velkora.ignition_delay_sensitivities(*args, rise=400.0, rtol=1e-10, atol=1e-16)
    assert s.shape == (27,)
    top = int(np.argmax(np.abs(s)))

    def delay(scale):
        reactor = velkora.IdealGasReactor(*args)
        net = velkora.ReactorNet([reactor])
        net.set_tolerances(1e-10, 1e-16)
        net.set_rate_multiplier(top, scale)
        out = np.zeros(27)
        t = velkora._library.lib.reactornet_ignitionSensitivities(
            net.handle, 0, 400.0, 27, out.ctypes.data_as(ctypes.POINTER(ctypes.c_double)))
        assert t > 0.0
        return t

    e = 1e-3
    fd = (math.log(delay(1 + e)) - math.log(delay(1 - e))) / (math.log1p(e) - math.log1p(-e))
    assert s[top] == pytest.approx(fd, rel=0.01)
    assert delay(1.0) == pytest.approx(tau, rel=1e-12)
    with pytest.raises(velkora.VelkoraError) as error:
        velkora.ignition_delay_sensitivities(*args, rise=400.0, t_end=1e-4)
    assert "does not reach 1400 before the end time 0.0001 s" in str(error.value)

    # The temperature at 0.2 ms, before the rise: its sensitivities by the
    # adjoint; the reaction that shortens the delay most heats it most.
    reactor = velkora.IdealGasReactor(*args)
    net = velkora.ReactorNet([reactor])
    net.set_tolerances(1e-10, 1e-16)
    sT = np.zeros(27)
    T = velkora._library.lib.reactornet_componentSensitivities(
        net.handle, b"temperature", 0, 2e-4, 27, sT.ctypes.data_as(ctypes.POINTER(ctypes.c_double)))
    assert 1000.0 < T < 1400.0
    assert int(np.argmax(sT)) == top and sT[top] > 0.0


def test_the_sensitivity_example_prints_its_table_and_chart(tmp_path):
    import subprocess
    import sys

    data = os.environ.get("VELKORA_CHEMISTRY_DATA", "")
    if not data or not os.path.exists(os.path.join(data, "gri", "chemkin", "chem.inp")):
        if os.environ.get("VELKORA_REQUIRE_CHEMISTRY_DATA"):
            pytest.fail("no reference data for the case gri (scripts/fetch-chemistry.sh)")
        pytest.skip("no reference data (scripts/fetch-chemistry.sh)")
    pytest.importorskip("matplotlib")
    script = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "python", "ignition_sensitivity.py")
    picture = tmp_path / "chart.png"
    out = subprocess.run([sys.executable, script, "--png", str(picture)], check=True, capture_output=True,
                         text=True, timeout=300).stdout
    rows = [line for line in out.splitlines() if line.strip()[:1].isdigit()]
    assert len(rows) == 15
    values = [abs(float(row.split()[2])) for row in rows]
    assert values == sorted(values, reverse=True)
    assert "all 325 sensitivities by the adjoint" in out
    assert picture.stat().st_size > 10000
