"""Premixed flames from Python: a hydrogen-air free flame and burner flame
through FreeFlame and BurnerFlame, their arrays, and their errors."""

import os

import numpy as np
import pytest

import velkora

DATA = os.path.join(os.path.dirname(__file__), "..", "..", "data")


@pytest.fixture(scope="module")
def burke():
    mech = velkora.Mechanism(os.path.join(DATA, "burke2011-h2.inp"))
    return mech, velkora.GasTransport.from_mechanism(mech)


def test_free_flame_burns_in_the_measured_band_and_gives_numpy_profiles(burke, tmp_path):
    mech, tr = burke
    with velkora.FreeFlame(mech, tr, 298.0, 101325.0, {"H2": 2, "O2": 1, "N2": 3.76}, 0.01) as flame:
        flame.solve()
        # 2.0-2.4 m/s measured for stoichiometric hydrogen-air at 298 K.
        assert 2.0 < flame.burning_velocity < 2.4
        z, T, u = flame.grid, flame.temperature, flame.velocity
        X, Y = flame.mole_fractions, flame.mass_fractions
        n = flame.n_points
        assert z.shape == T.shape == u.shape == (n,)
        assert X.shape == Y.shape == (n, mech.n_species)
        assert np.all(np.diff(z) > 0)
        np.testing.assert_allclose(X.sum(axis=1), 1.0, rtol=1e-8)
        assert T[0] == 298.0 and T[-1] > 2300.0
        assert u[0] == pytest.approx(flame.burning_velocity, rel=1e-3)  # the inlet point is nearly unburned
        stats = flame.statistics
        assert stats["grids"] > 1 and stats["jacobians"] > 0
        assert flame.refine_criteria == {"ratio": 3.0, "slope": 0.1, "curve": 0.2, "prune": 0.0}
        saved = tmp_path / "flame.txt"
        flame.save(saved)
        speed = flame.burning_velocity
    copy = velkora.FreeFlame(mech, tr, 300.0, 101325.0, "H2:1, O2:1, N2:3.76", 0.02)
    copy.restore(saved)
    assert copy.burning_velocity == speed


def test_burner_flame_below_the_free_flux_loses_heat(burke):
    mech, tr = burke
    flame = velkora.BurnerFlame(mech, tr, 298.0, 101325.0, "H2:2, O2:1, N2:3.76", 0.01, 0.5)
    flame.solve()
    assert flame.mass_flux == 0.5
    assert 1000.0 < flame.temperature[-1] < 2300.0
    flame.mass_flux = 0.3
    flame.solve()
    assert flame.temperature[-1] < 2300.0


def test_errors_carry_the_library_message(burke):
    mech, tr = burke
    with pytest.raises(velkora.VelkoraError) as err:
        velkora.FreeFlame(mech, tr, 298.0, 101325.0, "H2:2, XE:1", 0.01)
    assert str(err.value) == "flame_newFree: The composition 'H2:2, XE:1' names the unknown species 'XE'."
    flame = velkora.FreeFlame(mech, tr, 298.0, 101325.0, "H2:2, O2:1, N2:3.76", 0.01)
    with pytest.raises(velkora.VelkoraError) as err:
        flame.max_points = 3
    assert str(err.value) == ("LaminarFlame::setMaxPoints: The limit of 3 points is below the 13 points of the "
                              "starting grid.")
    assert flame.max_points == 1000
