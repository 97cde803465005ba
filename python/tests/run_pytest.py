"""Runs one pytest file for CTest.

Exit status 77 (CTest's skip) when pytest is not installed, except under
CI=true, where a missing pytest fails the test.
"""

import os
import sys


def main() -> int:
    sys.dont_write_bytecode = True
    try:
        import pytest
    except ImportError:
        if os.environ.get("CI") == "true":
            print("pytest is missing (Debian python3-pytest; `make test` installs it)")
            return 1
        print("pytest is missing: skipped (Debian python3-pytest; `make test` installs it)")
        return 77
    status = pytest.main(["-q", "-p", "no:cacheprovider", "-rs", *sys.argv[1:]])
    # No test collected is a failure here: every file has tests.
    return 1 if status == pytest.ExitCode.NO_TESTS_COLLECTED else int(status)


# Guarded: the worker processes of the Dask tests start by importing this
# main module again, and must not run the tests once more.
if __name__ == "__main__":
    sys.exit(main())
