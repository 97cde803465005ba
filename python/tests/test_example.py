"""examples/analyse.py runs on the bundled sample and prints its table."""

import os
import subprocess
import sys


def test_the_example_prints_the_table_of_the_sample(sample):
    script = os.path.join(os.path.dirname(sample), "analyse.py")
    r = subprocess.run([sys.executable, script], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    lines = r.stdout.splitlines()
    header = [line.split() for line in lines].index(
        ["record", "PAR", "aoi", "Fv/Fm", "Y(II)", "NPQ", "qP", "ETR"])
    rows = [line.split() for line in lines[header + 1:header + 7]]
    assert [(row[0], row[2]) for row in rows] == [(r, a) for r in "12" for a in "123"]
    assert "Fv/Fm over the plant" in r.stdout
