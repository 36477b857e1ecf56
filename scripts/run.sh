#!/usr/bin/env bash
# Starts the local reward server on loopback (when it is built), runs the game, and stops
# the server when the game ends. Without a display, or with HEADLESS set, the game runs
# headless for a few seconds.
set -u
build_dir=$1; headless=${2:-}
# The game finds the local server through its settings (reward.testServerListHost).
port=$(sed -n 's/.*"testServerListHost": *"[^":]*:\([0-9][0-9]*\)".*/\1/p' data/settings.json | head -n 1)
port=${port:-18780}
home_dir=${VEX_HOME:-}

server_pid=""
if [ -x "$build_dir/reward-server" ]; then
  mkdir -p build/run
  "$build_dir/reward-server" --port "$port" --db build/run/reward-server.db &
  server_pid=$!
fi
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; }
trap cleanup EXIT

args=(--data data)
[ -n "$home_dir" ] && args+=(--home "$home_dir")
if [ -n "$headless" ] || [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  args+=(--headless --seconds "${SECONDS_TO_RUN:-8}")
fi
"$build_dir/vexmarrow" "${args[@]}"
