"""Measurements over a Dask cluster: one task per file, on whichever worker runs it.

Needs Dask's distributed scheduler (Debian ``python3-dask``,
``python3-distributed``) and, for :func:`analyze`, pandas. Every worker must
reach the files under the same paths (a shared file system) and import
``zdl``::

    from dask.distributed import Client
    import zdl.dask

    client = Client("tcp://scheduler:8786")     # or Client(LocalCluster(...))
    table = zdl.dask.analyze(["day1"], client, grid="4x3")
    summary = zdl.dask.convert(["day1"], client, out_dir="tiff")

A file that cannot be read is a failed row (its ``error`` says why), never a
failed batch; mistakes in the options raise ValueError as they do in
:meth:`zdl.Measurement.analyze` and :func:`zdl.convert`.
"""

from __future__ import annotations

import os

from . import _zdl
from ._convert import convert as _convert_here
from ._measurement import ANALYSIS_COLUMNS, load


def _args(paths):
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    return [os.fsencode(os.fspath(p)) for p in paths]


def _error_text(e: BaseException) -> str:
    return f"{type(e).__name__}: {e}"


def _outcome(future):
    """The task's result, or the text of the failure that ended it (a worker
    that died, for example). A mistake in the options is raised."""
    try:
        return future.result(), None
    except (ValueError, TypeError):
        raise
    except Exception as e:  # noqa: BLE001 - every other failure is the file's alone
        return None, _error_text(e)


def analyze_file(path: str, **options):
    """One file's rows of :meth:`zdl.Measurement.analyze` as a DataFrame with a
    ``file`` column first and an ``error`` column last (None); a file that
    cannot be read gives one row with only ``file`` and ``error`` set. The
    task that :func:`analyze` runs on the workers."""
    try:
        table = load(path).analyze(**options)
    except (_zdl.Error, OSError) as e:
        return _failed_row(path, _error_text(e))
    table.insert(0, "file", path)
    table["error"] = None
    return table


def _failed_row(path: str, error: str):
    import pandas
    return pandas.DataFrame({"file": [path], **{c: [None] for c in ANALYSIS_COLUMNS},
                             "error": [error]})


def analyze(paths, client, recursive: bool = False, **options):
    """The rows of ``zdl analyze`` for every file, computed on the cluster.

    paths: measurement files and directories; a directory contributes its
    ``.zdl`` and ``.xzdl`` files in byte order of their names (with recursive
    also those of its sub-directories), as ``zdl convert`` finds them.
    client: a ``dask.distributed.Client``. options: those of
    :meth:`zdl.Measurement.analyze` (aois, grid, masked, sp_correction,
    etr_factor, ref). Each file is one task.

    Returns one pandas DataFrame in the order of the files: a ``file``
    column, the columns of ``zdl analyze``, and an ``error`` column: None in
    the rows of files that were analysed, ``"<class>: <message>"`` (for
    example ``"EReadError: Stream-Lesefehler"``) in the one row of a file
    that could not be read or found, whose other cells are empty.
    """
    import pandas
    found = _zdl.find_inputs(_args(paths), bool(recursive))
    futures = {i: client.submit(analyze_file, path, pure=False, **options)
               for i, (path, _, cls, _) in enumerate(found) if not cls}
    parts = []
    for i, (path, _, cls, message) in enumerate(found):
        if cls:
            parts.append(_failed_row(path, f"{cls}: {message}"))
            continue
        table, error = _outcome(futures[i])
        parts.append(table if error is None else _failed_row(path, error))
    columns = ["file", *ANALYSIS_COLUMNS, "error"]
    if not parts:
        return pandas.DataFrame({c: [] for c in columns})
    table = pandas.concat(parts, ignore_index=True)[columns]
    # Whole numbers stay whole beside the empty cells of failed rows.
    return table.astype({"record": "Int64", "PAR": "Int64", "aoi": "Int64"})


def convert_file(path: str, output: str, **options) -> dict:
    """Converts one file to the TIFF file output (its name is the one
    :func:`zdl.convert` gives it) and returns its summary entry. The task that
    :func:`convert` runs on the workers."""
    return _convert_here([path], out_dir=os.path.dirname(output) or ".", jobs=1, **options)[0]


def convert(paths, client, out_dir=None, recursive: bool = False, format: str = "imagej",
            compress: str = "none", update: bool = False) -> list:
    """``zdl convert`` on the cluster: one task per file.

    The files and their outputs are decided first, on the client, exactly as
    :func:`zdl.convert` decides them (names, places under out_dir, collisions,
    files that update skips); then each file is converted on a worker.
    Returns the summary of :func:`zdl.convert`: one dict per file, in order,
    with input, output, pages, bytes, seconds, status (``"converted"``,
    ``"skipped"``, ``"failed"``) and error (None unless failed).
    """
    plan = _zdl.plan_outputs(_args(paths), "" if out_dir is None else os.fsdecode(out_dir),
                             bool(recursive), bool(update))
    options = {"format": format, "compress": compress}
    _zdl.check_convert_options(str(format), str(compress))
    futures = {i: client.submit(convert_file, path, output, pure=False, **options)
               for i, (path, output, skip, cls, _) in enumerate(plan) if not cls and not skip}
    summary = []
    for i, (path, output, skip, cls, message) in enumerate(plan):
        entry = {"input": path, "output": output, "pages": 0, "bytes": 0, "seconds": 0.0,
                 "status": "failed", "error": None}
        if cls:
            entry["error"] = f"{cls}: {message}"
        elif skip:
            entry["status"] = "skipped"
        else:
            result, error = _outcome(futures[i])
            if error is None:
                entry = result
            else:
                entry["error"] = error
        summary.append(entry)
    return summary
