#!/usr/bin/env bash
# Checks the local reward server under slow clients, with real sockets on loopback only:
# starts it on a free port with a database in memory (so that the figures are those of the
# connection handling, not of a shared disk's fsync), keeps 1,024 connections trickling their
# headers (a byte a second) while 16 clients log in for 10 s, and checks that at least 99 % of
# the logins succeed with a p99 under 100 ms (the figures are printed). Also checks its command
# line: --help, an unknown flag, a port in use. Ends by itself in about 15 s.
# Usage: scripts/check-reward-server-load.sh [--figures] [BUILD_DIR] (default build/release,
# as `make build` leaves it). --figures (for `make bench`) only takes and prints the figures:
# no command-line checks, and no bound on them.
set -euo pipefail
cd "$(dirname "$0")/.."
figures_only=""
if [ "${1:-}" = "--figures" ]; then
  figures_only="--figures-only"
  shift
fi
build_dir="${1:-build/release}"
server="$build_dir/reward-server"
check="$build_dir/reward-server-loadcheck"
for program in "$server" "$check"; do
  if [ ! -x "$program" ]; then
    echo "check-reward-server-load: $program is missing; build first (make build)" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$server" --port 0 --db ":memory:" --settings data/settings.json >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's|.*serving http://127\.0\.0\.1:\([0-9][0-9]*\)/.*|\1|p' "$work/server.log" | head -n 1)"
  [ -n "$port" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "check-reward-server-load: the server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
echo "reward server on 127.0.0.1:$port"

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

if [ -z "$figures_only" ]; then
  # The command line.
  out="$("$server" --help 2>/dev/null)" && [[ "$out" == usage:* ]] || fail "--help must print the usage to stdout with status 0"
  set +e
  err="$("$server" --port 1 --db x --bogus 2>&1 >/dev/null)"
  rc=$?
  [ "$rc" -eq 2 ] && [[ "$err" == *"unknown option --bogus"* ]] || fail "an unknown flag must be named as unknown (status $rc: $err)"
  err="$(timeout 10 "$server" --port "$port" --db ":memory:" --settings data/settings.json 2>&1 >/dev/null)"
  rc=$?
  set -e
  [ "$rc" -eq 1 ] && [[ "$err" == *"port $port"* && "$err" == *"--port"* ]] ||
    fail "a port in use must be named, with how to choose another (status $rc: $err)"
  [ "$status" -eq 0 ] && echo "command line: ok"
fi

# Slow headers. Both ends raise their soft descriptor limit to the hard one themselves.
timeout 60 "$check" --port "$port" --settings data/settings.json --connections 1024 --clients 16 --seconds 10 \
  $figures_only || status=1
if ! kill -0 "$server_pid" 2>/dev/null; then fail "the server is gone"; fi
exit "$status"
