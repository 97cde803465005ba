"""AOIs as values: rectangles, ellipses and polygons in frame pixels."""

from __future__ import annotations

import operator
from dataclasses import dataclass
from typing import Iterable, Sequence, Tuple, Union

from . import _zdl

Point = Tuple[int, int]


@dataclass(frozen=True)
class Aoi:
    """One area of interest on the 640 x 480 frames.

    ``kind`` is ``"rect"``, ``"ellipse"`` or ``"poly"``; ``points`` are whole
    frame pixels (x 0..639 to the right, y 0..479 downwards): two opposite
    corners for a rectangle, the corners of the bounding box for an ellipse,
    3 to 99 vertices for a polygon. Both corners belong to the area. Make them
    with :func:`rect`, :func:`ellipse` and :func:`polygon`; the library checks
    the coordinates when it analyses.
    """

    kind: str
    points: Tuple[Point, ...]

    def __str__(self) -> str:
        """The text form of ``zdl analyze --aoi`` (``rect:10,10,200,100``)."""
        return self.kind + ":" + ",".join(f"{x},{y}" for x, y in self.points)


def _point(x, y) -> Point:
    return (operator.index(x), operator.index(y))


def rect(x1: int, y1: int, x2: int, y2: int) -> Aoi:
    """The rectangle with the opposite corners (x1, y1) and (x2, y2), both included."""
    return Aoi("rect", (_point(x1, y1), _point(x2, y2)))


def ellipse(x1: int, y1: int, x2: int, y2: int) -> Aoi:
    """The ellipse inside the bounding box with the corners (x1, y1) and (x2, y2)."""
    return Aoi("ellipse", (_point(x1, y1), _point(x2, y2)))


def polygon(points: Iterable[Sequence[int]]) -> Aoi:
    """The polygon through the given (x, y) vertices (3 to 99), closed by the library."""
    return Aoi("poly", tuple(_point(*p) for p in points))


AoiLike = Union[Aoi, str]


def aoi_args(aois):
    """The AOIs as the native calls take them: (kind, points) pairs.

    Each AOI is an :class:`Aoi` or the text form of ``zdl analyze --aoi``.
    """
    if aois is None:
        return []
    if isinstance(aois, (Aoi, str)):
        aois = [aois]
    out = []
    for a in aois:
        if isinstance(a, str):
            out.append(_zdl.parse_aoi(a))
        elif isinstance(a, Aoi):
            out.append((a.kind, list(a.points)))
        else:
            raise TypeError(f"an AOI is zdl.rect/ellipse/polygon(...) or a text such as "
                            f"'rect:0,0,99,99', not {type(a).__name__}")
    return out


def grid_arg(grid):
    """The grid as the native calls take it: None or (columns, rows).

    Given as ``"CxR"`` (as ``zdl analyze --grid``) or as a pair (C, R).
    """
    if grid is None:
        return None
    if isinstance(grid, str):
        return _zdl.parse_grid(grid)
    columns, rows = grid
    return (operator.index(columns), operator.index(rows))
