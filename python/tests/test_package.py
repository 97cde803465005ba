"""The package as a whole: version, type stubs and docstrings."""

import ast
import os

import zdl
import zdl.dask


def stub_names(module):
    path = os.path.splitext(module.__file__)[0] + ".pyi"
    with open(path) as f:
        tree = ast.parse(f.read())
    names = set()
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, (ast.Assign, ast.AnnAssign)):
            targets = node.targets if isinstance(node, ast.Assign) else [node.target]
            names.update(t.id for t in targets if isinstance(t, ast.Name))
    return names


def test_the_stubs_cover_every_public_name():
    assert set(zdl.__all__) <= stub_names(zdl)
    public = {n for n in vars(zdl.dask) if not n.startswith("_") and callable(getattr(zdl.dask, n))}
    assert public - {"annotations", "load"} <= stub_names(zdl.dask)


def test_help_explains_every_call():
    assert zdl.__version__.count(".") == 2
    for fn in (zdl.load, zdl.convert, zdl.rect, zdl.ellipse, zdl.polygon, zdl.Measurement.analyze,
               zdl.Measurement.maps, zdl.dask.analyze, zdl.dask.convert):
        assert fn.__doc__ and len(fn.__doc__) > 40, fn
    for name in ("fo", "frames", "header", "records", "labels", "sixteen_bit"):
        assert getattr(zdl.Measurement, name).__doc__, name
