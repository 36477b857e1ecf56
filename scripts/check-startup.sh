#!/usr/bin/env bash
# Start-up checks of a built game, outside the test suite (they run the real executable):
#   scripts/check-startup.sh BUILD_DIR      (e.g. build/release)
# It builds nothing. Each check runs headless for a few frames with a fresh home folder:
#   1. started from another folder, with no --data and no VEX_DATA_DIR, the game finds the
#      data folder of its build tree and exits 0;
#   2. with its data folder missing (a --data or VEX_DATA_DIR that does not exist, or a copy
#      of the executable with no data folder near it) it prints one error and exits 1;
#   3. a screenshot it cannot write exits non-zero, one it can write is written;
#   4. --help prints the usage on standard output with status 0; an unknown option is named.
set -u
if [ $# -ne 1 ] || [ ! -x "$1/vexmarrow" ]; then
  echo "usage: $0 BUILD_DIR   (a build folder holding the vexmarrow executable)" >&2
  exit 2
fi
exe=$(cd "$1" && pwd)/vexmarrow
work=$(mktemp -d "${TMPDIR:-/tmp}/vex-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "ok   - $1"; }
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }

# run NAME ARGS...: runs the game from $work/elsewhere without VEX_DATA_DIR (unless the
# caller sets it in ENV_DATA); leaves the status in $status, the error output in $work/NAME.err.
run() {
  local name=$1; shift
  mkdir -p "$work/elsewhere" "$work/home-$name"
  (cd "$work/elsewhere" && env -u VEX_DATA_DIR ${ENV_DATA:+VEX_DATA_DIR="$ENV_DATA"} \
     "$@" --headless --frames 5 --home "$work/home-$name" \
     >"$work/$name.out" 2>"$work/$name.err")
  status=$?
}
errors() { grep -c '\[error\]' "$work/$1.err"; }

run found "$exe"
if [ "$status" -eq 0 ] && grep -q '(from the executable.s folder)' "$work/found.err"; then
  pass "started from another folder, the game finds its data and exits 0"
else
  fail "started from another folder: status $status"; tail -n 5 "$work/found.err"
fi

run missing-data "$exe" --data "$work/no-such-data"
if [ "$status" -eq 1 ] && [ "$(errors missing-data)" -eq 1 ]; then
  pass "a missing --data folder is one error and status 1: $(grep '\[error\]' "$work/missing-data.err" | sed 's/.*\[error\] //')"
else
  fail "missing --data folder: status $status, $(errors missing-data) error lines"
fi

ENV_DATA="$work/no-such-data" run missing-env "$exe"
if [ "$status" -eq 1 ] && [ "$(errors missing-env)" -eq 1 ] && grep -q VEX_DATA_DIR "$work/missing-env.err"; then
  pass "a missing VEX_DATA_DIR folder is one error and status 1"
else
  fail "missing VEX_DATA_DIR folder: status $status, $(errors missing-env) error lines"
fi

mkdir -p "$work/lonely/bin"
cp "$exe" "$work/lonely/bin/vexmarrow"
run lonely "$work/lonely/bin/vexmarrow"
if [ "$status" -eq 1 ] && [ "$(errors lonely)" -eq 1 ]; then
  pass "an executable with no data folder near it is one error and status 1"
else
  fail "executable without data: status $status, $(errors lonely) error lines"
fi

run bad-shot "$exe" --screenshot "$work/no/such/folder/shot.png"
if [ "$status" -ne 0 ]; then
  pass "a screenshot that cannot be written exits with status $status"
else
  fail "a screenshot that cannot be written exited 0"
fi

run shot "$exe" --screenshot "$work/shot.png"
if [ "$status" -eq 0 ] && [ -s "$work/shot.png" ] && [ ! -e "$work/shot.png.partial" ]; then
  pass "a screenshot that can be written is written and the run exits 0"
else
  fail "screenshot run: status $status"; tail -n 5 "$work/shot.err"
fi

(cd "$work" && "$exe" --help >"$work/help.out" 2>"$work/help.err"); status=$?
if [ "$status" -eq 0 ] && grep -q -- '--data DIR' "$work/help.out" && [ ! -s "$work/help.err" ]; then
  pass "--help prints the usage on standard output with status 0"
else
  fail "--help: status $status"
fi
(cd "$work" && "$exe" --fullscreen >/dev/null 2>"$work/unknown.err"); status=$?
if [ "$status" -eq 2 ] && grep -q "unknown option '--fullscreen'" "$work/unknown.err"; then
  pass "an unknown option is named as unknown (status 2)"
else
  fail "unknown option: status $status: $(cat "$work/unknown.err")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures start-up check(s) failed"
  exit 1
fi
echo "all start-up checks passed"
