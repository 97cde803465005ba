"""zdl.convert writes what zdl convert writes and returns its summary."""

import json
import os
import shutil
import signal
import subprocess
import sys
import time

import pytest

import zdl
from conftest import need, run


@pytest.fixture
def collection(gen, tmp_path):
    """A folder with a sub-folder, a bad file, and a name that is no measurement."""
    gen("in/a.xzdl", "--records", 2)
    gen("in/sub/b.zdl", "--records", 1, "--seed", 2)
    (tmp_path / "in" / "c.zdl").write_bytes(b"not a measurement")
    (tmp_path / "in" / "notes.txt").write_text("ignored")
    return tmp_path


def summary_without_times(files, out_dir):
    for f in files:
        f.pop("seconds")
        if f["output"]:
            f["output"] = os.path.relpath(f["output"], out_dir)
    return files


@pytest.mark.parametrize("options,args", [
    ({}, []),
    ({"format": "plain"}, ["--format", "plain"]),
    ({"compress": "deflate"}, ["--compress", "deflate"]),
])
def test_outputs_and_summary_equal_zdl_convert(collection, zdl_bin, options, args, monkeypatch):
    monkeypatch.chdir(collection)  # relative paths, as a user gives them
    by_zdl = json.loads(run([zdl_bin, "convert", "in", "missing.zdl", "-r", "-o", "cli", "-q",
                             "--json", *args], check=False).stdout)
    by_python = zdl.convert(["in", "missing.zdl"], out_dir="py", recursive=True, jobs=2, **options)
    assert summary_without_times(by_python, "py") == \
        summary_without_times(by_zdl["files"], "cli")
    assert [f["status"] for f in by_python] == ["converted", "failed", "converted", "failed"]
    assert by_python[1]["error"] == "EZDecompressionError: data error"
    for rel in ("a.tif", "sub/b.tif"):
        with open(os.path.join("cli", rel), "rb") as a, open(os.path.join("py", rel), "rb") as b:
            assert a.read() == b.read(), rel
    assert not os.path.exists("py/c.tif")


def test_pages_read_back_with_the_labels(collection):
    tifffile = need("tifffile")
    path = str(collection / "in" / "a.xzdl")
    [entry] = zdl.convert(path)
    assert entry["status"] == "converted" and entry["output"] == str(collection / "in" / "a.tif")
    m = zdl.load(path)
    with tifffile.TiffFile(entry["output"]) as tif:
        assert tif.is_imagej
        assert tif.imagej_metadata["Labels"] == m.labels
        pages = tif.asarray()
    assert (pages == m.frames).all()


def test_update_skips_what_is_newer(collection):
    path = str(collection / "in" / "a.xzdl")
    assert zdl.convert(path, update=True)[0]["status"] == "converted"
    assert zdl.convert(path, update=True)[0]["status"] == "skipped"


def test_options_that_do_not_go_together(collection):
    for options in ({"format": "plain", "compress": "deflate"}, {"format": "png"},
                    {"compress": "zip"}):
        with pytest.raises(ValueError):
            zdl.convert(str(collection / "in"), **options)
    assert not os.path.exists(collection / "in" / "a.tif")


def test_ctrl_c_stops_the_run_cleanly(gen, tmp_path):
    # Enough work (ten 150-record files, one at a time) that the interruption
    # comes while a file is being written.
    first = gen("in/m0.xzdl", "--records", 150, "--level", 1)
    for i in range(1, 10):
        shutil.copy(first, tmp_path / "in" / f"m{i}.xzdl")
    out = tmp_path / "out"
    script = ("import zdl\n"
              "print('converting', flush=True)\n"
              f"zdl.convert({str(tmp_path / 'in')!r}, out_dir={str(out)!r}, jobs=1)\n"
              "print('finished', flush=True)\n")
    p = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True)
    assert p.stdout.readline() == "converting\n"
    time.sleep(0.5)
    p.send_signal(signal.SIGINT)
    rest, err = p.communicate(timeout=120)
    assert p.returncode != 0 and "finished" not in rest
    assert err.rstrip().endswith("KeyboardInterrupt"), err
    # The files converted before stay whole; the interrupted one left nothing,
    # no temporary file either.
    written = sorted(os.listdir(out)) if out.exists() else []
    assert len(written) < 10
    assert all(name.endswith(".tif") for name in written), written
    for name in written:
        [entry] = zdl.convert(str(tmp_path / "in" / name.replace(".tif", ".xzdl")),
                              out_dir=str(tmp_path / "again"))
        assert os.path.getsize(out / name) == entry["bytes"], name
