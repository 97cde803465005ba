"""Threads: the GIL is released while loading and analysing, so threads run
in parallel (a benchmark print, not an assertion), and their results are
those of one thread."""

import multiprocessing
import threading
import time

import numpy as np

import zdl


def timed(fn):
    start = time.perf_counter()
    fn()
    return time.perf_counter() - start


def in_threads(work):
    threads = [threading.Thread(target=w) for w in work]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def test_two_threads_loading_two_files_against_one(gen, capsys):
    paths = [gen(f"t{i}.xzdl", "--records", 40, "--seed", i + 1) for i in range(2)]
    zdl.load(paths[0])  # the file system's cache holds both from here on
    zdl.load(paths[1])
    loaded = [None, None]

    def load(i):
        return lambda: loaded.__setitem__(i, zdl.load(paths[i]))

    def in_processes():
        # The peer: two processes, which share nothing, on the same files.
        fork = multiprocessing.get_context("fork")
        procs = [fork.Process(target=zdl.load, args=(p,)) for p in paths]
        for p in procs:
            p.start()
        for p in procs:
            p.join()

    rounds = 3
    one = min(timed(load(0)) for _ in range(rounds))
    cpu = time.process_time()
    two = min(timed(lambda: in_threads([load(0), load(1)])) for _ in range(rounds))
    cpu = (time.process_time() - cpu) / rounds
    peer = min(timed(in_processes) for _ in range(rounds))
    assert [len(m.records) for m in loaded] == [40, 40]
    assert not np.array_equal(loaded[0].f(40), loaded[1].f(40))
    with capsys.disabled():
        print(f"\nbenchmark: one thread loading one 40-record file {one:.3f} s; two threads "
              f"loading two such files {two:.3f} s ({two / one:.2f} x one; 2.00 would be "
              f"serial), using {cpu:.3f} s of CPU; two processes (peer) {peer:.3f} s "
              f"({peer / one:.2f} x one)")


def test_threads_sharing_a_measurement_get_the_results_of_one(gen):
    m = zdl.load(gen("a.xzdl", "--records", 3))
    expected = m.analyze(grid="4x4", masked=True)
    results = [None] * 4

    def work(i):
        return lambda: results.__setitem__(i, m.analyze(grid="4x4", masked=True))

    in_threads([work(i) for i in range(4)])
    for r in results:
        assert r.equals(expected)
