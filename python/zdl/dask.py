"""Measurements over a Dask cluster: one task per file, on whichever worker runs it.

Needs Dask's distributed scheduler (Debian ``python3-dask``,
``python3-distributed``) and pandas. Every worker must reach the files under
the same paths (a shared file system) and import ``zdl``::

    from dask.distributed import Client
    import zdl.dask

    client = Client("tcp://scheduler:8786")       # or Client(LocalCluster(...))
    table = zdl.dask.analyze(["day1/"], client, grid="4x3")
    summary = zdl.dask.convert(["day1/"], client, out_dir="tiff")

A file that cannot be read is a failed row (its ``error`` column says why),
never a failed batch; mistakes in the options raise as they do in
:meth:`zdl.Measurement.analyze`.
"""

from __future__ import annotations

import os

from . import _zdl
from ._measurement import ANALYSIS_COLUMNS, load


def _found(paths, recursive):
    """The files of the arguments, as ``zdl convert`` finds them: (path,
    relative directory, error) per file; a directory contributes its .zdl and
    .xzdl files in byte order (with recursive also those below it)."""
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    found = _zdl.find_inputs([os.fsdecode(os.fspath(p)) for p in paths], bool(recursive))
    return [(path, rel, f"{cls}: {message}" if cls else None) for path, rel, cls, message in found]


def _error_text(e: BaseException) -> str:
    return f"{type(e).__name__}: {e}"


def analyze_file(path: str, **options):
    """One file's rows of :meth:`zdl.Measurement.analyze` as a DataFrame with a
    ``file`` column first and an ``error`` column last (None); a file that
    cannot be read gives one row with only ``file`` and ``error`` set. This is
    the task :func:`analyze` runs on the workers."""
    try:
        table = load(path).analyze(**options)
    except (_zdl.Error, OSError) as e:
        return _failed_row(path, _error_text(e))
    table.insert(0, "file", path)
    table["error"] = None
    return table


def _failed_row(path: str, error: str):
    import pandas
    row = {"file": [path], **{c: [None] for c in ANALYSIS_COLUMNS}, "error": [error]}
    return pandas.DataFrame(row)


def analyze(paths, client, recursive: bool = False, **options):
    """The rows of ``zdl analyze`` for every file, computed on the cluster.

    paths: measurement files and directories (a directory contributes its
    .zdl and .xzdl files; with recursive also those of its sub-directories).
    client: a ``dask.distributed.Client``. options: those of
    :meth:`zdl.Measurement.analyze` (aois, grid, masked, sp_correction,
    etr_factor, ref). Each file is one task.

    Returns one pandas DataFrame: a ``file`` column, the columns of
    ``zdl analyze``, and an ``error`` column, None for the rows of files that
    were analysed and ``"<class>: <message>"`` (for example
    ``"EReadError: Stream-Lesefehler"``) in the one row of a file that could
    not be read. Files keep the order of the arguments.
    """
    import pandas
    found = _found(paths, recursive)
    todo = [path for path, _, error in found if error is None]
    futures = client.map(analyze_file, todo, pure=False, **options)
    tables = iter(client.gather(futures))
    parts = [next(tables) if error is None else _failed_row(path, error)
             for path, _, error in found]
    columns = ["file", *ANALYSIS_COLUMNS, "error"]
    if not parts:
        return pandas.DataFrame({c: [] for c in columns})
    table = pandas.concat(parts, ignore_index=True)[columns]
    # Whole numbers stay whole next to the empty cells of failed rows.
    return table.astype({"record": "Int64", "PAR": "Int64", "aoi": "Int64"})
