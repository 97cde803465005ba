"""zdl.convert: ``zdl convert`` as a call."""

from __future__ import annotations

import os

from . import _zdl


def convert(inputs, out_dir=None, recursive: bool = False, format: str = "imagej",
            compress: str = "none", jobs=None, update: bool = False) -> list:
    """Converts measurement files to TIFF stacks, as ``zdl convert`` does.

    inputs: files and directories (one path or a list); a directory
    contributes its ``.zdl`` and ``.xzdl`` files (with recursive also those of
    its sub-directories). out_dir: outputs go under it, keeping each file's
    path relative to the directory argument it was found in; None: beside
    each input. format: ``"imagej"`` (named pages, display range, the
    measurement's details) or ``"plain"`` (byte for byte what zdl2tiff
    writes); compress: ``"none"`` or ``"deflate"`` (imagej only); jobs: files
    converted at once (None: one per core); update: skip a file whose output
    is newer than it. Each output is written to a temporary file and renamed
    into place only when complete.

    Returns the summary of ``zdl convert --json``: one dict per file, in
    order, with input, output, pages, bytes, seconds, status
    (``"converted"``, ``"skipped"`` or ``"failed"``) and error
    (``"<class>: <message>"``, None unless failed). A file that fails is a
    failed entry, never an exception; options that do not go together raise
    ValueError. The GIL is released while the files are converted; Ctrl-C
    stops the conversion cleanly (no partial output) and raises
    KeyboardInterrupt.
    """
    if isinstance(inputs, (str, bytes, os.PathLike)):
        inputs = [inputs]
    args = [os.fsencode(os.fspath(p)) for p in inputs]
    target = b"" if out_dir is None else os.fsencode(os.fspath(out_dir))
    return _zdl.convert(args, target, bool(recursive), str(format), str(compress),
                        0 if jobs is None else int(jobs), bool(update))
