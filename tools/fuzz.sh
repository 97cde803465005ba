#!/bin/bash
# Builds the libFuzzer targets and runs each from its seed corpus for
# FUZZ_SECONDS seconds (default 60) with the fixed seed FUZZ_SEED, one after
# the other, one process each. Fails on the first finding; the input that
# caused it is left in build-fuzz/artifacts/.
# Usage: tools/fuzz.sh [target ...]   (default: every target)
# Environment: FUZZ_SECONDS, FUZZ_SEED, FUZZ_BUILD (build directory), JOBS,
# FUZZ_KEEP_CORPUS=1 to go on from the inputs found by earlier runs (by
# default every run starts from the seeds alone, so that a run is repeatable).
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FUZZ_SEED=${FUZZ_SEED:-1}
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
JOBS=${JOBS:-2}
ALL_TARGETS="items header record measurement measurement_raw outline inflate_diff"
targets=${*:-$ALL_TARGETS}

sh tools/install-deps.sh clang-14 libclang-rt-14-dev
CC=clang-14 CXX=clang++-14 cmake -S . -B "$FUZZ_BUILD" -DZDL_FUZZ=ON -DZDL_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$FUZZ_BUILD" -j"$JOBS" --target fuzzers

artifacts="$FUZZ_BUILD/artifacts"
mkdir -p "$artifacts"
status=0
for t in $targets; do
  seeds="fuzz/corpus/$t"
  [ -d "$seeds" ] || { echo "fuzz: no target $t" >&2; exit 2; }
  # New inputs go to a scratch corpus, so the seeds in the tree stay as they are.
  work="$FUZZ_BUILD/corpus/$t"
  [ "${FUZZ_KEEP_CORPUS:-0}" = 1 ] || rm -rf "$work"
  mkdir -p "$work"
  log="$FUZZ_BUILD/fuzz-$t.log"
  echo "== fuzz_$t for ${FUZZ_SECONDS}s (seed $FUZZ_SEED)"
  # A single allocation above 64 MB can only come from a value in the input
  # (a frame is 2.4 MB), so it counts as a finding.
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$FUZZ_BUILD/fuzz/fuzz_$t" -seed="$FUZZ_SEED" -max_total_time="$FUZZ_SECONDS" \
       -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64 -print_final_stats=1 \
       -artifact_prefix="$artifacts/$t-" "$work" "$seeds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "   ok: $runs executions, $rate per second"
  else
    echo "   FINDING in fuzz_$t (log $log, input in $artifacts):" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" >&2 || tail -20 "$log" >&2
    status=1
    break
  fi
done
exit $status
