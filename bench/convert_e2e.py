#!/usr/bin/env python3
"""End-to-end figures of `zdl convert`, each against a peer measured in the
same run, rounds interleaved, medians of the per-round ratios:

1. one 100-record file, --format plain, against the floor (the fastest
   inflate of the file to memory, then one plain write of the same bytes);
2. a folder of 8 such files (4 .zdl, 4 .xzdl) with --jobs 2, against
   zdl2tiff on the same folder (imagej and plain format);
3. peak resident memory of `zdl convert --jobs 2` on that folder and on one
   650-record file;
4. --compress deflate against uncompressed: size ratio and MB/s of pixel data.

zdl convert flushes every output to the disk before renaming it (fsync);
zdl2tiff and the floor do not, so their figures leave the disk flush out.
Every run starts with the outputs of the run before removed and the disk
flushed (untimed), so that no run pays for the writes of another."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from runs import run


CPU = {}


def timed(cmd):
    """Runs cmd; returns (seconds, peak RSS in bytes). Its CPU seconds are kept
    in CPU under the command's tuple, for the figures that do not depend on
    what else the machine runs."""
    seconds, peak, cpu = run(cmd)
    CPU.setdefault(tuple(cmd), []).append(cpu)
    return seconds, peak


def clean(path):
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.exists(path):
        os.remove(path)


def rounds_of(jobs, rounds, before=None):
    """Runs the named commands round after round, rotating their order;
    returns {name: [seconds]} and {name: peak RSS}."""
    times = {name: [] for name, _ in jobs}
    rss = {name: 0 for name, _ in jobs}
    for r in range(rounds):
        order = jobs[r % len(jobs):] + jobs[:r % len(jobs)]
        for name, cmd in order:
            if before:
                before(name)
            os.sync()
            sec, peak = timed(cmd)
            times[name].append(sec)
            rss[name] = max(rss[name], peak)
    return times, rss


def cpu_of(cmd):
    return statistics.median(CPU[tuple(cmd)])


def print_runs(jobs, times, rss):
    for name, cmd in jobs:
        print(f"   {name:9} median {statistics.median(times[name]):6.3f} s  min {min(times[name]):6.3f} s"
              f"  CPU {cpu_of(cmd):6.3f} s  peak RSS {rss[name] / 2**20:6.1f} MiB")


def ratio(times, a, b):
    return statistics.median([x / y for x, y in zip(times[a], times[b])])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--records", type=int, default=100)
    ap.add_argument("--big-records", type=int, default=650)
    args = ap.parse_args()
    b = os.path.abspath(args.build)
    tools = {"zdl": f"{b}/zdl", "zdl2tiff": f"{b}/zdl2tiff", "zdlgen": f"{b}/tools/zdlgen/zdlgen",
             "floor": f"{b}/bench/floor_peer"}
    for name, path in tools.items():
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {name}: {path}")
    zdl = tools["zdl"]

    tmp = tempfile.mkdtemp(prefix="zdl-convert-bench-")
    try:
        folder = os.path.join(tmp, "folder")
        os.mkdir(folder)
        for k in range(8):
            ext = "xzdl" if k % 2 else "zdl"
            subprocess.run([tools["zdlgen"], os.path.join(folder, f"m{k}.{ext}"), "--records",
                            str(args.records), "--seed", str(k + 1)],
                           check=True, stdout=subprocess.DEVNULL)
        single = os.path.join(folder, "m1.xzdl")
        pages = 4 + 2 * args.records
        tiff_bytes = 8 + 614578 * pages
        print(f"zdl convert, {args.records}-record files ({pages} pages, {tiff_bytes / 1e6:.1f} MB "
              f"of TIFF each), {args.rounds} rounds interleaved, load average "
              f"{os.getloadavg()[0]:.1f}")

        out1 = os.path.join(tmp, "out1")
        out2 = os.path.join(tmp, "out2")
        floor_out = os.path.join(tmp, "floor.tif")

        def clean_outputs(_):
            """Removes what the runs of 1. and 2. write (zdl2tiff writes beside its inputs)."""
            for path in (out1, out2, floor_out):
                clean(path)
            for f in os.listdir(folder):
                if f.endswith(".tif"):
                    os.remove(os.path.join(folder, f))

        # 1. One file, plain, against the floor.
        jobs = [("convert", [zdl, "convert", "-q", "--format", "plain", "-o", out1, single]),
                ("floor", [tools["floor"], single, floor_out, str(tiff_bytes)]),
                ("zdl2tiff", [tools["zdl2tiff"], single])]
        t, rss = rounds_of(jobs, args.rounds, before=clean_outputs)
        print("\n1. one .xzdl file, --format plain")
        print_runs(jobs, t, rss)
        print(f"   convert/floor {ratio(t, 'convert', 'floor'):.2f} (goal <= 0.9)   "
              f"convert/zdl2tiff {ratio(t, 'convert', 'zdl2tiff'):.2f}")

        # 2. The folder with --jobs 2 against zdl2tiff.
        jobs = [("imagej", [zdl, "convert", "-q", "--jobs", "2", "-o", out2, folder]),
                ("plain", [zdl, "convert", "-q", "--jobs", "2", "--format", "plain", "-o", out2, folder]),
                ("zdl2tiff", [tools["zdl2tiff"], folder])]
        t, rss = rounds_of(jobs, args.rounds, before=clean_outputs)
        print("\n2. folder of 8 files (4 .zdl, 4 .xzdl), --jobs 2")
        print_runs(jobs, t, rss)
        print(f"   imagej/zdl2tiff {ratio(t, 'imagej', 'zdl2tiff'):.2f}  plain/zdl2tiff "
              f"{ratio(t, 'plain', 'zdl2tiff'):.2f} (goal <= 0.6)")
        clean_outputs(None)

        # 3. Peak memory on a long file.
        big = os.path.join(tmp, "big.xzdl")
        subprocess.run([tools["zdlgen"], big, "--records", str(args.big_records)], check=True,
                       stdout=subprocess.DEVNULL)
        out3 = os.path.join(tmp, "out3")
        sec, peak = timed([zdl, "convert", "-q", "--jobs", "2", "-o", out3, big])
        print(f"\n3. peak RSS of zdl convert --jobs 2: {rss['imagej'] / 2**20:.1f} MiB on the folder, "
              f"{peak / 2**20:.1f} MiB on one {args.big_records}-record file "
              f"({os.path.getsize(os.path.join(out3, 'big.tif')) / 1e6:.0f} MB of TIFF, {sec:.1f} s)"
              f" (goal <= 64 MiB)")
        clean(out3)
        clean(big)

        # 4. Deflate against uncompressed, one file each way.
        out4 = os.path.join(tmp, "out4")
        jobs = [("none", [zdl, "convert", "-q", "-o", out4 + "n", single]),
                ("deflate", [zdl, "convert", "-q", "--compress", "deflate", "-o", out4 + "d", single])]
        t, _ = rounds_of(jobs, args.rounds, before=lambda n: clean(out4 + ("n" if n == "none" else "d")))
        pixel_mb = pages * 614400 / 1e6
        none_size = os.path.getsize(os.path.join(out4 + "n", "m1.tif"))
        deflate_size = os.path.getsize(os.path.join(out4 + "d", "m1.tif"))
        print(f"\n4. --compress deflate on one .xzdl file ({pixel_mb:.0f} MB of pixels)")
        for name, size in (("none", none_size), ("deflate", deflate_size)):
            med = statistics.median(t[name])
            print(f"   {name:8} {size / 1e6:7.1f} MB  median {med:6.3f} s  {pixel_mb / med:6.1f} MB/s")
        print(f"   size ratio deflate/none {deflate_size / none_size:.3f}, time ratio "
              f"{ratio(t, 'deflate', 'none'):.2f}")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
