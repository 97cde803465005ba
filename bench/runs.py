"""Timing one run of a program for the end-to-end benchmarks."""
import os
import subprocess
import sys
import time


def run(cmd):
    """Runs cmd with no input and its output dropped, and ends the benchmark
    with its error text when it fails. Returns (seconds of wall time, peak RSS
    in bytes, CPU seconds: user and system)."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if code != 0:
        sys.exit(f"failed ({code}): {' '.join(cmd)}\n{err}")
    return seconds, usage.ru_maxrss * 1024, usage.ru_utime + usage.ru_stime
