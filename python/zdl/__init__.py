"""Chlorophyll-fluorescence imaging measurements (``.zdl``, ``.xzdl``) in Python.

``zdl.load(path)`` reads a measurement file and gives its header fields,
records and frames (read-only NumPy arrays that copy nothing);
``m.analyze(...)`` computes the AOI table of ``zdl analyze`` and
``m.maps(...)`` the per-pixel maps of ``zdl maps``; ``zdl.convert(...)``
converts files as ``zdl convert`` does. Failures raise
subclasses of :class:`zdl.Error` named like the system's failure classes.
``zdl.dask`` runs the same work over a Dask cluster.
"""

from ._zdl import (  # noqa: F401
    Error,
    EAbstractError,
    EConvertError,
    EFCreateError,
    EFOpenError,
    EIntOverflow,
    EListError,
    EOutOfMemory,
    EReadError,
    ERangeError,
    EWriteError,
    EZDecompressionError,
    EZeroDivide,
    EwrongFileTyp,
    __version__,
)
from ._aoi import Aoi, ellipse, polygon, rect  # noqa: F401
from ._convert import convert  # noqa: F401
from ._measurement import ANALYSIS_COLUMNS, Measurement, load  # noqa: F401

__all__ = [
    "load", "Measurement", "convert", "Aoi", "rect", "ellipse", "polygon", "ANALYSIS_COLUMNS",
    "Error", "EAbstractError", "EConvertError", "EFCreateError", "EFOpenError",
    "EIntOverflow", "EListError", "EOutOfMemory", "EReadError", "ERangeError", "EWriteError",
    "EZDecompressionError", "EZeroDivide", "EwrongFileTyp", "__version__",
]
