"""zdl.load: frames against the converter's TIFF pages, views that copy
nothing and outlive the measurement, header and records against zdl info."""

import gc
import json
import os
import subprocess
import sys

import numpy as np
import pytest

import zdl
from conftest import need, run

VARIANTS = [  # name, version string, records
    ("a.xzdl", "2.56", 3),
    ("b.zdl", "2.56", 2),
    ("c.zdl", "2.52", 2),
    ("d.xzdl", "2.52", 1),  # old records keep 8-bit frames in a 16-bit file
    ("e.xzdl", "2.53", 0),
]


@pytest.mark.parametrize("name,version,records", VARIANTS)
def test_frames_equal_the_tiff_pages(gen, zdl2tiff_bin, name, version, records):
    tifffile = need("tifffile")
    path = gen(name, "--version", version, "--records", records, "--seed", records + 7)
    run([zdl2tiff_bin, path])
    pages = tifffile.imread(os.path.splitext(path)[0] + ".tif")
    pages = pages.reshape(-1, 480, 640)

    m = zdl.load(path)
    assert m.frames.shape == (4 + 2 * records, 480, 640)
    assert m.frames.dtype == np.uint16
    np.testing.assert_array_equal(m.frames, pages)
    singles = [m.fo, m.fm, m.nir, m.red]
    for n in range(1, records + 1):
        singles += [m.f(n), m.fm_prime(n)]
    assert len(m.labels) == len(singles)
    for label, page, frame in zip(m.labels, pages, singles):
        assert frame.shape == (480, 640) and frame.dtype == np.uint16, label
        np.testing.assert_array_equal(frame, page, err_msg=label)
    assert m.version == int(version.replace(".", ""))
    assert m.sixteen_bit == name.endswith(".xzdl")


def test_views_copy_nothing_and_outlive_the_measurement(gen):
    path = gen("a.xzdl", "--records", 2)
    m = zdl.load(path)
    fo, f2 = m.fo, m.fm_prime(2)
    expected_fo, expected_f2 = fo.copy(), f2.copy()
    # Two views of the same frame share its memory.
    assert np.shares_memory(m.fo, fo)
    assert not np.shares_memory(m.fo, m.fm)
    del m
    gc.collect()
    os.remove(path)
    np.testing.assert_array_equal(fo, expected_fo)
    np.testing.assert_array_equal(f2, expected_f2)


def test_arrays_are_read_only(gen):
    m = zdl.load(gen("a.xzdl", "--records", 1))
    for array in (m.fo, m.f(1), m.frames):
        assert not array.flags.writeable
        with pytest.raises(ValueError):
            array[0, 0] = 1
        with pytest.raises(ValueError):
            array.flags.writeable = True
    assert m.frames is m.frames  # built once


def test_labels_and_record_numbers(gen):
    m = zdl.load(gen("a.xzdl", "--records", 2))
    assert m.labels == ["Fo", "Fm", "NIR", "Red", "F 1", "Fm' 1", "F 2", "Fm' 2"]
    for n in (0, 3, -1):
        with pytest.raises(IndexError, match="numbered from 1"):
            m.f(n)
        with pytest.raises(IndexError):
            m.fm_prime(n)


def test_header_and_records_are_those_of_zdl_info(gen, zdl_bin):
    path = gen("a.zdl", "--records", 3, "--comment", "leaf\tA", "--settings", ", ff1.250, fmf0.800",
               "--date", "12DEC2026", "--time", "10:00:30", "--par", "100,250")
    info = json.loads(run([zdl_bin, "info", "--json", path]).stdout)
    m = zdl.load(path)
    header = m.header
    expected = {k: v for k, v in info.items() if k != "records"}
    assert list(header) == list(expected)
    assert header["dateTime"].isoformat() == expected["dateTime"] == "2026-12-12T10:00:30"
    assert {k: v for k, v in header.items() if k != "dateTime"} == \
        {k: v for k, v in expected.items() if k != "dateTime"}
    assert header["F_factor"] == 1.25 and header["comment"] == "leaf\tA"

    records = m.records
    assert len(records) == 3
    for r, e in zip(records, info["records"]):
        assert list(r) == list(e)
        assert r["dateTime"].isoformat() == e["dateTime"]
        assert {k: v for k, v in r.items() if k != "dateTime"} == \
            {k: v for k, v in e.items() if k != "dateTime"}
    assert [r["PAR"] for r in records] == [100, 250, 100]
    assert records[1]["seconds"] == 120.0


def test_dates_that_do_not_parse_are_none(gen):
    m = zdl.load(gen("a.xzdl", "--records", 1, "--time", "25:00:00"))
    assert m.header["time"] == "25:00:00"
    assert m.header["dateTime"] is None
    assert m.records[0]["seconds"] is None


def test_paths_as_str_bytes_and_pathlike(gen, tmp_path):
    path = gen("ä leaf.xzdl", "--records", 1)
    for p in (path, os.fsencode(path), tmp_path / "ä leaf.xzdl"):
        m = zdl.load(p)
        assert m.header["file"] == path
        assert m.f(1).shape == (480, 640)


def test_a_locale_with_a_decimal_comma_changes_no_value(gen, tmp_path):
    # A session may set a locale whose decimal separator is a comma; the
    # factors in the settings are still read with ".".
    locales = tmp_path / "locales"
    locales.mkdir()
    made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                           str(locales / "de_DE.UTF-8")], capture_output=True)
    if made.returncode not in (0, 1) or not (locales / "de_DE.UTF-8").exists():
        if os.environ.get("CI") == "true":
            pytest.fail("localedef could not build de_DE (Debian package locales)")
        pytest.skip("localedef could not build de_DE")
    path = gen("a.xzdl", "--records", 1, "--settings", ", ff1.250, fmf0.800")
    script = ("import locale, sys, zdl\n"
              "locale.setlocale(locale.LC_ALL, 'de_DE.UTF-8')\n"
              "assert locale.localeconv()['decimal_point'] == ','\n"
              "h = zdl.load(sys.argv[1]).header\n"
              "print(h['F_factor'], h['Fm_factor'])\n")
    r = subprocess.run([sys.executable, "-c", script, path], capture_output=True, text=True,
                       env={**os.environ, "LOCPATH": str(locales)})
    assert r.returncode == 0, r.stderr
    assert r.stdout.split() == ["1.25", "0.8"]
