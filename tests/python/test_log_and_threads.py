"""The library's log from Python (warnings through the logging module,
progress text on sys.stdout, a level that filters) and calls from several
threads at once (the package serialises them)."""

import concurrent.futures
import logging
import os

import pytest

import velkora

SHIPPED = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "data")
DATA = os.environ.get("VELKORA_CHEMISTRY_DATA", "")


def burke_declaring_a_species_twice(tmp_path):
    """The shipped Burke mechanism with N2 declared again: one warning."""
    with open(os.path.join(SHIPPED, "burke2011-h2.inp")) as f:
        text = f.read()
    path = tmp_path / "burke.inp"
    path.write_text(text.replace("CO       CO2\nEND", "CO       CO2   N2\nEND", 1))
    return str(path)


def test_warnings_reach_the_logging_module_and_the_level_filters_them(tmp_path, caplog):
    path = burke_declaring_a_species_twice(tmp_path)
    assert velkora.log_level() == 1
    with caplog.at_level(logging.INFO, logger="velkora"):
        velkora.Mechanism(path)
    records = [(r.name, r.levelno, r.getMessage()) for r in caplog.records]
    line = next(n for n, text in enumerate(open(path).read().splitlines(), 1) if "CO2   N2" in text)
    assert records == [("velkora", logging.WARNING, f"{path}, line {line}: species 'N2' is declared again; ignored.")]

    caplog.clear()
    velkora.set_log_level(0)
    try:
        with caplog.at_level(logging.INFO, logger="velkora"):
            velkora.Mechanism(path)
        assert caplog.records == []
        with pytest.raises(velkora.VelkoraError) as error:
            velkora.set_log_level(3)
        assert str(error.value) == ("setLogLevel: The log level must be 0 (no messages), 1 (warnings) or 2 "
                                    "(warnings and notes), not 3.")
        assert velkora.log_level() == 0
    finally:
        velkora.set_log_level(1)


def test_progress_text_goes_to_standard_output(capsys):
    gas = velkora.Gas(velkora.Mechanism(os.path.join(SHIPPED, "burke2011-h2.inp")))
    gas.set_state(3000.0, 101325.0, "H2:2, O2:1")
    gas.equilibrate("TP", loglevel=1)
    out = capsys.readouterr().out
    assert out.startswith("\nEquilibrium at fixed TP: T = 3000.000000 K")
    assert "Major Species" in out


def test_a_thread_pool_of_ignitions_gives_the_serial_results():
    path = os.path.join(DATA, "h2", "chemkin")
    if not DATA or not os.path.exists(os.path.join(path, "chem.inp")):
        if os.environ.get("VELKORA_REQUIRE_CHEMISTRY_DATA"):
            pytest.fail("no reference data for the case h2 (scripts/fetch-chemistry.sh)")
        pytest.skip("no reference data (scripts/fetch-chemistry.sh)")
    mech = velkora.Mechanism(os.path.join(path, "chem.inp"), os.path.join(path, "therm.dat"))
    temperatures = [1000.0, 1050.0, 1100.0, 1150.0, 1200.0, 1250.0, 1300.0, 1350.0]

    def delay(T):
        return velkora.ignition_delay(mech, T, 2 * 101325.0, "H2:1, O2:1, N2:3.76", t_end=1e-2, rtol=1e-6, atol=1e-12)

    serial = [delay(T) for T in temperatures]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        threaded = list(pool.map(delay, temperatures))
    assert threaded == serial
    assert all(0.0 < d < 1e-2 for d in serial)
