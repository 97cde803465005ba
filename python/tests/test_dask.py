"""zdl.dask on a LocalCluster of two worker processes: a folder of generated
files with a bad one gives the good rows and one failed row."""

import os

import pytest

from conftest import need


@pytest.fixture(scope="module")
def client():
    need("pandas")
    distributed = need("distributed")
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       host="127.0.0.1", dashboard_address=None)
    c = distributed.Client(cluster)
    yield c
    c.close()
    cluster.close()


@pytest.fixture
def folder(gen, tmp_path):
    gen("day/a.xzdl", "--records", 2, "--par", "100,600")
    gen("day/b.zdl", "--records", 3, "--seed", 2)
    (tmp_path / "day" / "bad.xzdl").write_bytes(b"\x78\x9c")  # zlib header, then nothing
    gen("day/c.xzdl", "--records", 1, "--version", "2.52", "--seed", 3)
    return tmp_path / "day"


def test_analyze_gives_the_good_rows_and_one_failed_row(client, folder):
    import zdl
    import zdl.dask
    table = zdl.dask.analyze([str(folder)], client, grid="2x1", masked=True)
    assert list(table.columns) == ["file", *zdl.ANALYSIS_COLUMNS, "error"]
    names = [os.path.basename(f) for f in table["file"]]
    assert names == ["a.xzdl"] * 4 + ["b.zdl"] * 6 + ["bad.xzdl"] + ["c.xzdl"] * 2

    failed = table[table["error"].notna()]
    assert len(failed) == 1
    assert failed.iloc[0]["error"] == "EReadError: Stream-Lesefehler"
    assert failed.iloc[0][list(zdl.ANALYSIS_COLUMNS)].isna().all()

    good = table[table["error"].isna()]
    for name in ("a.xzdl", "b.zdl", "c.xzdl"):
        rows = good[good["file"] == str(folder / name)].drop(columns=["file", "error"])
        expected = zdl.load(folder / name).analyze(grid="2x1", masked=True)
        assert rows.reset_index(drop=True).astype(expected.dtypes).equals(expected), name


def test_analyze_option_mistakes_raise(client, folder):
    import zdl.dask
    with pytest.raises(ValueError, match="no such AOI"):
        zdl.dask.analyze([str(folder / "a.xzdl")], client, ref=3)


def test_convert_writes_what_zdl_convert_writes(client, folder, tmp_path):
    import zdl
    import zdl.dask
    on_cluster = zdl.dask.convert([str(folder), str(tmp_path / "missing.zdl")], client,
                                  out_dir=str(tmp_path / "cluster"))
    here = zdl.convert([str(folder), str(tmp_path / "missing.zdl")],
                       out_dir=str(tmp_path / "here"))
    assert [e["status"] for e in on_cluster] == [e["status"] for e in here] == \
        ["converted", "converted", "failed", "converted", "failed"]
    for a, b in zip(on_cluster, here):
        assert a["input"] == b["input"] and a["error"] == b["error"]
        assert a["output"].replace("/cluster/", "/here/") == b["output"]
        assert (a["pages"], a["bytes"]) == (b["pages"], b["bytes"])
        if a["status"] == "converted":
            with open(a["output"], "rb") as x, open(b["output"], "rb") as y:
                assert x.read() == y.read()
