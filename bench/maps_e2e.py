#!/usr/bin/env python3
"""End-to-end figure of `zdl maps` against a peer measured in the same run,
rounds interleaved, median of the per-round ratios: every default parameter
(Fv/Fm, Y(II), NPQ, qP, ETR) of every record of a 100-record file, float
TIFFs only, --jobs 2, against the floor (the fastest inflate of the file to
memory, then one plain write of the same number of float bytes as the maps
hold). The pixels per second of each parameter come from bench_maps.

zdl maps flushes every output to the disk before renaming it (fsync); the
floor does not, so its figure leaves the disk flush out. The disk is flushed
(untimed) before each run."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from runs import run

PIXELS = 640 * 480


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--records", type=int, default=100)
    args = ap.parse_args()
    b = os.path.abspath(args.build)
    zdl, zdlgen, floor = f"{b}/zdl", f"{b}/tools/zdlgen/zdlgen", f"{b}/bench/floor_peer"
    for path in (zdl, zdlgen, floor):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}")
    with tempfile.TemporaryDirectory(prefix="zdl-maps-bench-") as tmp:
        src = os.path.join(tmp, "leaf.xzdl")
        subprocess.run([zdlgen, src, "--records", str(args.records), "--seed", "7"], check=True)
        out = os.path.join(tmp, "out")
        float_bytes = (1 + 4 * args.records) * PIXELS * 4

        def maps():
            shutil.rmtree(out, ignore_errors=True)
            return run([zdl, "maps", src, "-o", out, "--jobs", "2"])[0]

        def floor_run():
            target = os.path.join(tmp, "floor.bin")
            seconds = run([floor, src, target, str(float_bytes)])[0]
            os.remove(target)
            return seconds

        times = {"maps": [], "floor": []}
        for r in range(args.rounds):
            order = [("maps", maps), ("floor", floor_run)]
            if r % 2:
                order.reverse()
            for name, fn in order:
                os.sync()  # no run pays for the disk writes of the one before
                times[name].append(fn())
        ratio = statistics.median([m / f for m, f in zip(times["maps"], times["floor"])])
        print(f"{args.records} records, default parameters, float TIFFs, --jobs 2 "
              f"({float_bytes:,} float bytes), load average {os.getloadavg()[0]:.1f}:")
        print(f"  zdl maps median {statistics.median(times['maps']):.2f} s, "
              f"floor median {statistics.median(times['floor']):.2f} s, "
              f"maps / floor {ratio:.2f}")


if __name__ == "__main__":
    main()
