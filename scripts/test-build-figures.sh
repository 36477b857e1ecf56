#!/usr/bin/env bash
# The test build's two figures, measured on a fresh clone of the committed HEAD: the time a
# fresh `make test` takes on as many cores as jobs, without a compiler cache, and the size of
# its build folder (build/test).
#   scripts/test-build-figures.sh            8 jobs
#   JOBS=15 scripts/test-build-figures.sh
set -euo pipefail
jobs=${JOBS:-8}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git clone -q "$src" "$work/clone"
cd "$work/clone"
# A fresh clone builds from nothing: a compiler cache filled by earlier builds would hide that.
export CCACHE_DISABLE=1
load_before=$(cut -d' ' -f1 /proc/loadavg)
start=$(date +%s)
# As many cores as jobs, so that the figure is the one of a machine that size.
pin=()
if command -v taskset > /dev/null && [ "$jobs" -le "$(nproc)" ]; then
  pin=(taskset -c "0-$((jobs - 1))")
fi
# CPU seconds of everything make test runs: a figure the machine's other work barely moves.
timer=()
if [ -x /usr/bin/time ]; then
  timer=(/usr/bin/time -f '%U %S' -o "$work/cpu")
fi
if ! "${timer[@]}" "${pin[@]}" make test JOBS="$jobs" > "$work/make-test.log" 2>&1; then
  tail -n 40 "$work/make-test.log"
  echo "test-build-figures: make test failed"
  exit 1
fi
seconds=$(( $(date +%s) - start ))
load_after=$(cut -d' ' -f1 /proc/loadavg)
bytes=$(du -sb build/test | cut -f1)
entries=$(sed -n 's/.*tests passed, [0-9]* tests failed out of \([0-9]*\).*/\1/p' "$work/make-test.log" | tail -n 1)
# ctest runs a suite's tests in groups per process: count the tests themselves too.
tests=0
for exe in build/test/tests_*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  n=$("$exe" --gtest_list_tests 2>/dev/null | grep -c '^  ' || true)
  tests=$((tests + n))
done
printf 'fresh make test, %s jobs: %dm%02ds (%s tests in %s ctest entries)\n' "$jobs" $((seconds / 60)) $((seconds % 60)) "$tests" "${entries:-?}"
printf 'test build folder: %d MB\n' $((bytes / 1000000))
# The build's jobs one after another, from its log (one line per output, the same command
# hash for the outputs of one job); the rest of the CPU time is mostly the tests.
build_jobs=$(awk 'NR > 1 { t[$5] = $2 - $1 } END { for (h in t) s += t[h]; printf "%d", s / 1000 }' build/test/.ninja_log)
if [ -f "$work/cpu" ]; then
  printf 'CPU: %d s in all; the build jobs took %d s one after another\n' \
    "$(awk '{ printf "%d", $1 + $2 }' "$work/cpu")" "$build_jobs"
else
  printf 'the build jobs took %d s one after another\n' "$build_jobs"
fi
# The machine's other work slows the build: the one-minute load before and after.
printf 'load average: %s before, %s after, %s cores\n' "$load_before" "$load_after" "$(nproc)"
