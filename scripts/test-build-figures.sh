#!/usr/bin/env bash
# The test build's two figures, measured on a fresh clone of the committed HEAD: the time a
# fresh `make test` takes on as many cores as jobs, without a compiler cache, and the size of
# its build folder (build/test).
#   scripts/test-build-figures.sh            8 jobs
#   JOBS=15 scripts/test-build-figures.sh
#   LOGS=DIR scripts/test-build-figures.sh   also keeps make test's output and the ninja logs in DIR
set -euo pipefail
jobs=${JOBS:-8}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
logs=${LOGS:-}
keep_logs() {
  if [ -n "$logs" ]; then
    mkdir -p "$logs"
    cp "$work/make-test.log" "$logs/" 2> /dev/null || true
    cp "$work/clone/build/test/.ninja_log" "$logs/test.ninja_log" 2> /dev/null || true
    cp "$work/clone/build/tsan/.ninja_log" "$logs/tsan.ninja_log" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap keep_logs EXIT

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
# A build's jobs one after another, from its log (one line per output, the same command
# hash for the outputs of one job); the rest of the CPU time is mostly the tests.
job_seconds() {
  awk 'NR > 1 { t[$5] = $2 - $1 } END { for (h in t) s += t[h]; printf "%d", s / 1000 }' "$1/.ninja_log"
}
build_jobs=$(job_seconds build/test)
tsan_jobs=$(job_seconds build/tsan)
if [ -f "$work/cpu" ]; then
  printf 'CPU: %d s in all; the build jobs took %d s one after another (%d s of them the ThreadSanitizer build)\n' \
    "$(awk '{ printf "%d", $1 + $2 }' "$work/cpu")" $((build_jobs + tsan_jobs)) "$tsan_jobs"
else
  printf 'the build jobs took %d s one after another\n' $((build_jobs + tsan_jobs))
fi
# Where the wall time went: each build's span and its longest chain of jobs (what no number of
# cores shortens), and each ctest run's time with its longest entries.
for dir in build/test build/tsan; do
  span=$(awk 'NR > 1 && $2 > e { e = $2 } END { printf "%d", e / 1000 }' "$dir/.ninja_log")
  printf '%s: build %d s, ' "$dir" "$span"
  awk -f scripts/critical-path.awk "$dir/.ninja_log" <(ninja -C "$dir" -t graph)
done
awk '/Total Test time \(real\)/ { n++; printf "ctest run %d: %d s\n", n, $(NF - 1) }' "$work/make-test.log"
echo 'longest ctest entries:'
sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) [ .*]*Passed *\([0-9.]*\) sec$/\2 \1/p' "$work/make-test.log" |
  sort -rn | head -n 8 | awk '{ printf "  %6.1f s  %s\n", $1, $2 }'
# The machine's other work slows the build: the one-minute load before and after.
printf 'load average: %s before, %s after, %s cores\n' "$load_before" "$load_after" "$(nproc)"
