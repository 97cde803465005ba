"""Shared fixtures of the package's tests: the programs, generated files and
optional modules (skipped when missing, failed under CI=true)."""

import importlib
import os
import subprocess

import pytest


def need(module: str):
    """The module, imported; skips the test when it is not installed, except
    under CI=true, where that fails the test (`make test` installs it)."""
    try:
        return importlib.import_module(module)
    except ImportError:
        if os.environ.get("CI") == "true":
            pytest.fail(f"{module} is missing; `make test` installs it")
        pytest.skip(f"{module} is not installed")


def program(name: str) -> str:
    path = os.environ.get(name)
    if not path or not os.path.exists(path):
        pytest.fail(f"{name} is not set to a built program (run the tests through CTest)")
    return path


def run(args, check=True):
    r = subprocess.run(args, capture_output=True)
    if check and r.returncode != 0:
        raise AssertionError(f"{args} failed with {r.returncode}: {r.stderr.decode()}")
    return r


@pytest.fixture(scope="session")
def zdl_bin():
    return program("ZDL_PATH")


@pytest.fixture(scope="session")
def zdl2tiff_bin():
    return program("ZDL2TIFF_PATH")


@pytest.fixture(scope="session")
def zdlgen_bin():
    return program("ZDLGEN_PATH")


@pytest.fixture(scope="session")
def sample():
    """The bundled sample measurement."""
    return os.path.join(os.environ.get("ZDL_SOURCE_DIR", "."), "examples", "leaf.xzdl")


@pytest.fixture
def gen(tmp_path, zdlgen_bin):
    """gen(name, *options): a measurement file written by zdlgen in tmp_path."""
    def make(name, *options):
        path = str(tmp_path / name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        run([zdlgen_bin, path, *map(str, options)])
        return path
    return make
