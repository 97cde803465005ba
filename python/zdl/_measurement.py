"""zdl.load and the Measurement it returns."""

from __future__ import annotations

import datetime as _dt
import operator
import os

from . import _zdl
from ._aoi import aoi_args, grid_arg

# The columns of ``zdl analyze``, in its order.
ANALYSIS_COLUMNS = ("record", "date", "time", "PAR", "aoi", "Fo", "Fm", "Fv/Fm", "F", "Fm'",
                    "Y(II)", "NPQ", "qN", "qP", "qL", "Y(NO)", "Y(NPQ)", "Abs", "PS", "ETR", "Inh")


def _native_path(path) -> bytes:
    # The file system's own bytes, so that any name the system can open
    # reaches the library unchanged.
    return os.fsencode(os.fspath(path))


def _datetime(iso: str):
    return _dt.datetime.fromisoformat(iso) if iso else None


def _table(columns: dict):
    """A pandas DataFrame of the columns when pandas is installed, else a list of dicts."""
    try:
        import pandas
    except ImportError:
        lists = [columns[c].tolist() if hasattr(columns[c], "tolist") else columns[c]
                 for c in columns]
        return [dict(zip(columns, row)) for row in zip(*lists)]
    return pandas.DataFrame(columns)


class Measurement:
    """One measurement file, loaded whole: header fields, records and frames.

    Made by :func:`zdl.load`. Frames are read-only ``uint16`` NumPy arrays of
    shape (480, 640), row 0 at the top, views of the loaded frames that copy
    nothing and keep them alive (deleting the Measurement leaves arrays taken
    from it valid). Records are numbered from 1, as in ``zdl analyze``.
    """

    def __init__(self, native: _zdl.Measurement, path):
        self._native = native
        self._path = os.fspath(path)
        self._frames = None
        info = native.info()
        records = info.pop("records")
        info["file"] = os.fsdecode(self._path)
        info["dateTime"] = _datetime(info["dateTime"])
        for r in records:
            r["dateTime"] = _datetime(r["dateTime"])
        self._header = info
        self._records = records

    def __repr__(self) -> str:
        return (f"<zdl.Measurement {self._header['file']!r}: version {self.version}, "
                f"{len(self._records)} records>")

    @property
    def path(self):
        """The path the measurement was loaded from, as given."""
        return self._path

    @property
    def version(self) -> int:
        """The file's version number (256 for version 2.56)."""
        return self._native.version

    @property
    def sixteen_bit(self) -> bool:
        """True for a 16-bit file (``.xzdl``): its header frames, and from
        version 253 on its record frames, have 16 bits; other files 8 bits."""
        return self._native.header_frame_bits == 16

    @property
    def header(self) -> dict:
        """The header fields, keyed as in ``zdl info --json`` (without ``records``):
        file, version, headerFrameBits, recordFrameBits, Typ, TypStr, Anz,
        PARmin, PARmax, date, time (as stored), dateTime (a ``datetime``, None
        where date and time do not parse), comment, settings, F_factor,
        Fm_factor, log_tau, t_Faktor. A new dict on every access."""
        return dict(self._header)

    @property
    def records(self) -> list:
        """One dict per record, keyed as in ``zdl info --json``: record (its
        number, from 1), date, time (as stored), dateTime (a ``datetime`` or
        None), seconds (since the header's date and time, rounded to
        milliseconds; None where it cannot be taken), PAR. New dicts on every
        access."""
        return [dict(r) for r in self._records]

    @property
    def fo(self):
        """The header's Fo frame (dark-adapted, before the pulse)."""
        return self._native.header_frame(0)

    @property
    def fm(self):
        """The header's Fm frame (dark-adapted, during the pulse)."""
        return self._native.header_frame(1)

    @property
    def nir(self):
        """The header's near-infrared remission frame."""
        return self._native.header_frame(2)

    @property
    def red(self):
        """The header's red remission frame."""
        return self._native.header_frame(3)

    def f(self, n: int):
        """Record n's F frame (before the pulse); n from 1. IndexError outside the records."""
        return self._native.record_frame(n, False)

    def fm_prime(self, n: int):
        """Record n's Fm' frame (during the pulse); n from 1. IndexError outside the records."""
        return self._native.record_frame(n, True)

    @property
    def frames(self):
        """Every frame as one read-only ``uint16`` array of shape (pages, 480, 640)
        in the page order of the TIFF files: Fo, Fm, NIR, Red, then F and Fm'
        of each record (see :attr:`labels`). Unlike the single frames this is
        a copy (pages x 614,400 bytes), made once, on first use."""
        if self._frames is None:
            self._frames = self._native.pages()
        return self._frames

    @property
    def labels(self) -> list:
        """The label of each page of :attr:`frames`, as ``zdl convert`` names the
        pages: ``Fo``, ``Fm``, ``NIR``, ``Red``, then ``F <n>`` and ``Fm' <n>``."""
        return self._native.labels()

    def analyze(self, aois=None, grid=None, masked: bool = False, sp_correction: bool = False,
                etr_factor: float = 0.42, ref: int = 1):
        """The rows of ``zdl analyze`` for these options: one per record and AOI.

        aois: AOIs made with :func:`zdl.rect`, :func:`zdl.ellipse`,
        :func:`zdl.polygon`, or texts of ``--aoi`` (``"rect:0,0,99,99"``);
        grid: ``"CxR"`` or (C, R), C x R equal rectangles numbered after the
        AOIs; with neither, one rectangle covers the whole frame. masked,
        sp_correction, etr_factor and ref (the reference AOI of Inh, from 1)
        as the options of ``zdl analyze``.

        Returns a pandas DataFrame with the columns of ``zdl analyze``'s CSV
        (record, date, time, PAR, aoi, Fo, Fm, Fv/Fm, F, Fm', Y(II), NPQ, qN,
        qP, qL, Y(NO), Y(NPQ), Abs, PS, ETR, Inh) when pandas is installed,
        else a list of dicts with those keys. The numbers are not rounded:
        formatted with ``%.6g`` they are the CSV's. ValueError for options that
        cannot be used (an AOI outside the frame, more than 100 AOIs, a ref
        that names no AOI). The GIL is released while it computes.
        """
        columns = self._native.analyze(aoi_args(aois), grid_arg(grid), bool(masked),
                                       bool(sp_correction), float(etr_factor), int(ref))
        return _table(columns)

    def maps(self, params=None, records=None, smooth: int = 0, mask_threshold=None, aois=None,
             grid=None, masked: bool = False, sp_correction: bool = False,
             etr_factor: float = 0.42, ref: int = 1) -> dict:
        """Per-pixel parameter maps, as ``zdl maps`` computes them.

        For every pixel of the plant, the value the record set's calculation
        gives for a one-pixel AOI at that pixel; NaN outside the plant (a
        pixel belongs to it when its header Fm value lies strictly between the
        formulas' lower threshold, or mask_threshold, and 254/256 of the
        frame's full scale).

        params: names as ``zdl analyze`` prints them (``"Fo"``, ``"Fm"``,
        ``"Fv/Fm"``, ``"F"``, ``"Fm'"``, ``"Y(II)"``, ``"NPQ"``, ``"qN"``,
        ``"qP"``, ``"qL"``, ``"Y(NO)"``, ``"Y(NPQ)"``, ``"Abs"``, ``"PS"``,
        ``"ETR"``, ``"Inh"``) or their file-safe names (``"FvFm"``,
        ``"YII"``, ...), as a list or one comma-separated text; default
        Fv/Fm, Y(II), NPQ, qP, ETR. records: numbers from 1 (a list, or a
        text such as ``"1,5-8"``); default every record. smooth: box-mean
        radius 0..20 over the frames before the formulas. aois, grid,
        masked, sp_correction, etr_factor and ref as in :meth:`analyze`:
        they decide what one pixel cannot (the SP correction's factor, the
        reference yield of Inh).

        Returns a dict keyed by the parameters' names (as ``zdl analyze``
        prints them, in the order asked) of writable ``float32`` arrays of
        shape (records, 480, 640), or (1, 480, 640) for the header's
        parameters Fo, Fm and Fv/Fm; the pages follow the record numbers in
        ascending order. ValueError for options that cannot be used. The GIL
        is released while it computes; the work is spread over every core.
        """
        if params is None:
            params = []
        elif isinstance(params, str):
            params = params.split(",")
        else:
            params = [str(p) for p in params]
        if records is None:
            records = []
        elif isinstance(records, str):
            records = _zdl.parse_records(records)
        else:
            records = sorted({operator.index(r) for r in records})
        threshold = None if mask_threshold is None else float(mask_threshold)
        return self._native.maps(params, records, operator.index(smooth), threshold,
                                 aoi_args(aois), grid_arg(grid), bool(masked),
                                 bool(sp_correction), float(etr_factor), int(ref))


def load(path) -> Measurement:
    """Loads the measurement file at path (``.zdl``: 8-bit frames, ``.xzdl``: 16-bit).

    FileNotFoundError when path names no file (or a directory); a file that
    cannot be read raises the :class:`zdl.Error` subclass named like the
    system's failure (``zdl.EReadError``, ``zdl.EwrongFileTyp``, ...) with
    its message. The GIL is released while the file is read, so threads load
    files in parallel.
    """
    return Measurement(_zdl.load(_native_path(path)), path)
