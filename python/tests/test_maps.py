"""m.maps: per-pixel values against zdl analyze over uniform frames, the plant
mask, the pages selected, and options that cannot be used."""

import os

import numpy as np
import pytest

import zdl
from conftest import need, run

FILE_NAMES = {"Fo": "Fo", "Fm": "Fm", "Fv/Fm": "FvFm", "F": "F", "Fm'": "Fmp", "Y(II)": "YII",
              "NPQ": "NPQ", "qN": "qN", "qP": "qP", "qL": "qL", "Y(NO)": "YNO",
              "Y(NPQ)": "YNPQ", "Abs": "Abs", "PS": "PS", "ETR": "ETR", "Inh": "Inh"}

ALL = ["Fo", "Fm", "Fv/Fm", "F", "Fm'", "Y(II)", "NPQ", "qN", "qP", "qL", "Y(NO)", "Y(NPQ)",
       "Abs", "PS", "ETR", "Inh"]


@pytest.mark.parametrize("sp_correction", [False, True])
def test_uniform_frames_give_the_analyze_value_everywhere(gen, sp_correction):
    # Uniform frames: every pixel of a map is the value of an AOI over the frame.
    path = gen("u.xzdl", "--records", 2, "--par", "100,800", "--uniform", "200,1000,100,10,300,500")
    m = zdl.load(path)
    rows = m.analyze(sp_correction=sp_correction, etr_factor=0.5)
    maps = m.maps(params=ALL, sp_correction=sp_correction, etr_factor=0.5)
    assert list(maps) == ALL
    for name, stack in maps.items():
        assert stack.dtype == np.float32
        header = name in ("Fo", "Fm", "Fv/Fm")
        assert stack.shape == ((1 if header else 2), 480, 640), name
        for page in range(stack.shape[0]):
            expected = np.float32(rows[name][page])  # AOI 1 of record page + 1
            assert np.all(stack[page] == expected), (name, page, stack[page][0, 0], expected)


def test_nan_outside_the_plant(gen):
    m = zdl.load(gen("leaf.xzdl", "--records", 1, "--seed", 3))
    fm = m.fm.astype(np.int32)
    outside = (fm <= 48) | (fm >= 1016)
    assert outside.any() and not outside.all()
    for threshold, lower in ((None, 48), (300, 300)):
        maps = m.maps(params="Fv/Fm,YII", mask_threshold=threshold)
        outside = (fm <= lower) | (fm >= 1016)
        for stack in maps.values():
            np.testing.assert_array_equal(np.isnan(stack[0]), outside)


def test_records_select_the_pages(gen):
    m = zdl.load(gen("a.xzdl", "--records", 4))
    every = m.maps(params=["Y(II)"])["Y(II)"]
    for records in ("2,4", [4, 2], [2, 4, 4]):
        some = m.maps(params=["YII"], records=records)["Y(II)"]
        np.testing.assert_array_equal(some, every[[1, 3]])
    assert every.flags.writeable


@pytest.mark.parametrize("options,message", [
    ({"params": "Fv/Fm,Fx"}, "--param Fx: unknown parameter"),
    ({"records": [5]}, "no record 5"),
    ({"records": "0-2"}, "--records"),
    ({"smooth": 21}, "--smooth 21"),
    ({"grid": "0x1"}, "expected CxR"),
])
def test_options_that_cannot_be_used_raise_value_error(gen, options, message):
    m = zdl.load(gen("a.xzdl", "--records", 2))
    with pytest.raises(ValueError, match=message):
        m.maps(**options)


@pytest.mark.parametrize("options,args", [
    ({"params": ALL}, ["--param", ",".join(ALL)]),
    ({"params": "YII,Inh,ETR", "records": "2-3", "smooth": 2, "aois": ["rect:100,100,400,300"],
      "grid": "2x2", "masked": True, "sp_correction": True, "etr_factor": 0.5, "ref": 3,
      "mask_threshold": 120},
     ["--param", "YII,Inh,ETR", "--records", "2-3", "--smooth", "2", "--aoi",
      "rect:100,100,400,300", "--grid", "2x2", "--masked", "--sp-correction",
      "--etr-factor", "0.5", "--ref", "3", "--mask-threshold", "120"]),
])
def test_maps_equal_the_float_tiffs_of_zdl_maps(gen, zdl_bin, tmp_path, options, args):
    tifffile = need("tifffile")
    path = gen("leaf.xzdl", "--records", 3, "--par", "100,600,1200", "--seed", 5)
    out = tmp_path / "out"
    run([zdl_bin, "maps", path, "-o", str(out), *args])
    maps = zdl.load(path).maps(**options)
    assert maps
    for name, stack in maps.items():
        pages = tifffile.imread(out / f"leaf_{FILE_NAMES[name]}.tif").reshape(stack.shape)
        assert pages.dtype == np.float32
        np.testing.assert_array_equal(stack, pages, err_msg=name)
    written = sorted(f for f in os.listdir(out) if f.endswith(".tif"))
    assert written == sorted(f"leaf_{FILE_NAMES[n]}.tif" for n in maps)
