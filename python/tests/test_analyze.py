"""m.analyze against zdl analyze's CSV for the same options."""

import csv
import io
import sys

import pytest

import zdl
from conftest import run

# Each case: the options of m.analyze and the same as zdl analyze arguments.
CASES = [
    ("whole frame", {}, []),
    ("aois as values and a grid",
     {"aois": [zdl.ellipse(240, 160, 400, 320), zdl.rect(0, 0, 319, 239),
               zdl.polygon([(10, 10), (600, 40), (300, 470)])], "grid": (2, 1)},
     ["--aoi", "ellipse:240,160,400,320", "--aoi", "rect:0,0,319,239",
      "--aoi", "poly:10,10,600,40,300,470", "--grid", "2x1"]),
    ("aois as text, masked, reference AOI",
     {"aois": ["rect:100,100,300,300", "ellipse:320,0,639,479"], "masked": True, "ref": 2},
     ["--aoi", "rect:100,100,300,300", "--aoi", "ellipse:320,0,639,479", "--masked",
      "--ref", "2"]),
    ("SP correction and ETR factor",
     {"grid": "3x2", "sp_correction": True, "etr_factor": 0.5},
     ["--grid", "3x2", "--sp-correction", "--etr-factor", "0.5"]),
]


def csv_of(rows):
    """The rows as zdl analyze writes them: numbers with 6 significant digits."""
    out = []
    for r in rows:
        out.append([str(r["record"]), r["date"], r["time"], str(r["PAR"]), str(r["aoi"])] +
                   ["%.6g" % r[c] for c in zdl.ANALYSIS_COLUMNS[5:]])
    return out


@pytest.mark.parametrize("name,options,args", CASES, ids=[c[0] for c in CASES])
@pytest.mark.parametrize("file", ["a.xzdl", "b.zdl", "c.zdl"])
def test_rows_equal_zdl_analyze(gen, zdl_bin, name, options, args, file):
    version = "2.52" if file == "c.zdl" else "2.56"
    path = gen(file, "--records", 3, "--par", "100,600,1200", "--version", version,
               "--fmcorr", "0.5")
    expected = list(csv.reader(io.StringIO(run([zdl_bin, "analyze", path, *args]).stdout.decode())))
    table = zdl.load(path).analyze(**options)
    assert list(table.columns) == expected[0] == list(zdl.ANALYSIS_COLUMNS)
    assert csv_of(table.to_dict("records")) == expected[1:]


def test_list_of_dicts_without_pandas(gen, monkeypatch):
    m = zdl.load(gen("a.xzdl", "--records", 2))
    monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas fails
    rows = m.analyze(grid="2x2")
    assert isinstance(rows, list) and len(rows) == 8
    assert list(rows[0]) == list(zdl.ANALYSIS_COLUMNS)
    assert (rows[5]["record"], rows[5]["aoi"]) == (2, 2)
    assert all(type(v) in (int, str, float) for v in rows[0].values())


@pytest.mark.parametrize("options,message", [
    ({"aois": [zdl.rect(0, 0, 640, 10)]}, "AOI 1: point (640, 10) lies outside the frame"),
    ({"aois": ["rect:1,2,3"]}, "coordinates come in X,Y pairs"),
    ({"aois": ["star:1,2,3,4"]}, "unknown shape 'star'"),
    ({"aois": [zdl.polygon([(1, 1), (2, 2)])]}, "a polygon needs 3 to 99 points"),
    ({"grid": "11x10"}, "expected CxR"),
    ({"grid": (10, 10), "aois": [zdl.rect(0, 0, 1, 1)]}, "more than 100 AOIs"),
    ({"ref": 2}, "--ref 2: no such AOI"),
    ({"etr_factor": float("nan")}, "not a finite number"),
])
def test_options_that_cannot_be_used_raise_value_error(gen, options, message):
    m = zdl.load(gen("a.xzdl", "--records", 1))
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        m.analyze(**options)


def test_aois_are_plain_values(gen):
    a = zdl.rect(1, 2, 3, 4)
    assert a == zdl.Aoi("rect", ((1, 2), (3, 4)))
    assert str(zdl.polygon([(1, 2), (3, 4), (5, 6)])) == "poly:1,2,3,4,5,6"
    with pytest.raises(TypeError):
        zdl.rect(1.5, 2, 3, 4)
    with pytest.raises(TypeError, match="an AOI is"):
        zdl.load(gen("a.xzdl", "--records", 1)).analyze(aois=[(1, 2, 3, 4)])
