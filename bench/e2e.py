#!/usr/bin/env python3
"""End-to-end comparison: zdl2tiff against a naive peer pipeline and against
the floor (fastest inflate of the same file plus a plain write of the same
number of output bytes), on 100-record .zdl and .xzdl files made by zdlgen.
The three programs run interleaved, round after round, in one run; the script
prints medians, the medians of the per-round ratios and peak RSS (wait4).
The disk is flushed (untimed) before each run."""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from runs import run


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--rounds", type=int, default=9)
    ap.add_argument("--records", type=int, default=100)
    args = ap.parse_args()
    b = os.path.abspath(args.build)
    tools = {"zdl2tiff": f"{b}/zdl2tiff", "zdlgen": f"{b}/tools/zdlgen/zdlgen",
             "naive": f"{b}/bench/naive_peer", "floor": f"{b}/bench/floor_peer"}
    for name, path in tools.items():
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {name}: {path}")

    tmp = tempfile.mkdtemp(prefix="zdl-e2e-")
    try:
        variants = {}
        for ext in ("zdl", "xzdl"):
            d = os.path.join(tmp, ext)
            os.mkdir(d)
            src = os.path.join(d, f"m.{ext}")
            subprocess.run([tools["zdlgen"], src, "--records", str(args.records)], check=True,
                           stdout=subprocess.DEVNULL)
            variants[ext] = src
        pages = 4 + 2 * args.records
        tiff_bytes = 8 + 614578 * pages
        rss_goal = 1.1 * 614402 * pages + 64 * 2**20

        times = {(v, p): [] for v in variants for p in ("zdl2tiff", "naive", "floor")}
        rss = {(v, p): 0 for v in variants for p in ("zdl2tiff", "naive", "floor")}
        for r in range(args.rounds):
            for v, src in variants.items():
                d = os.path.dirname(src)
                out = os.path.join(d, "m.tif")
                # Rotate the order so no program always runs first.
                jobs = [("zdl2tiff", [tools["zdl2tiff"], src]),
                        ("naive", [tools["naive"], src, os.path.join(d, "naive.tif")]),
                        ("floor", [tools["floor"], src, os.path.join(d, "floor.tif"),
                                   str(tiff_bytes)])]
                jobs = jobs[r % 3:] + jobs[:r % 3]
                for name, cmd in jobs:
                    # No run pays for the disk writes of the one before.
                    os.sync()
                    sec, peak, _ = run(cmd)
                    times[(v, name)].append(sec)
                    rss[(v, name)] = max(rss[(v, name)], peak)
                if r == 0:
                    if os.path.getsize(out) != tiff_bytes:
                        sys.exit(f"{out}: unexpected size")
                    if not filecmp.cmp(out, os.path.join(d, "naive.tif"), shallow=False):
                        sys.exit(f"{v}: the naive peer's TIFF differs from zdl2tiff's")

        print(f"end-to-end, {args.records} records ({pages} pages, {tiff_bytes} bytes of TIFF), "
              f"{args.rounds} rounds interleaved, load average {os.getloadavg()[0]:.1f}")
        print(f"{'file':6} {'program':9} {'median s':>9} {'min s':>8} {'peak RSS MB':>12}")
        for v in variants:
            for p in ("zdl2tiff", "naive", "floor"):
                t = times[(v, p)]
                print(f"{'.' + v:6} {p:9} {statistics.median(t):9.3f} {min(t):8.3f} "
                      f"{rss[(v, p)] / 1e6:12.1f}")
        print(f"{'file':6} {'naive/zdl2tiff':>15} {'zdl2tiff/floor':>15}   medians of per-round ratios "
              f"(goals: >= 2.0, <= 1.3)")
        for v in variants:
            a = [n / z for n, z in zip(times[(v, "naive")], times[(v, "zdl2tiff")])]
            f = [z / fl for z, fl in zip(times[(v, "zdl2tiff")], times[(v, "floor")])]
            print(f"{'.' + v:6} {statistics.median(a):15.2f} {statistics.median(f):15.2f}")
        for v in variants:
            print(f"peak RSS zdl2tiff {'.' + v}: {rss[(v, 'zdl2tiff')] / 1e6:.1f} MB, goal <= "
                  f"{rss_goal / 1e6:.1f} MB (1.1 x 614,402 x {pages} + 64 MiB)")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
