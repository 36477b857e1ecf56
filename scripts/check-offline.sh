#!/usr/bin/env bash
# The game without a reward server, on loopback only and real time:
#  1. 60 s headless with nothing listening: the reward layer says once that it is offline,
#     and the time-server failure is logged a few times, not once per try.
#  2. 60 s headless with the local reward server started 30 s in: it is reached and the
#     login completes.
# Usage: scripts/check-offline.sh BUILD_DIR   (a release build with vexmarrow and reward-server)
set -u
build_dir=${1:?usage: $0 BUILD_DIR}
game="$build_dir/vexmarrow"; server="$build_dir/reward-server"
for exe in "$game" "$server"; do
  [ -x "$exe" ] || { echo "check-offline: $exe is not built" >&2; exit 2; }
done
work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A loopback port nothing listens on (yet).
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# A home folder whose settings point both services at loopback.
make_home() {  # dir reward_port time_port
  mkdir -p "$1"
  cat > "$1/settings.user.json" <<JSON
{ "reward": { "testServerListHost": "127.0.0.1:$2", "isOfficial": false },
  "networkTime": { "hosts": ["127.0.0.1"], "port": $3 } }
JSON
}
count() { grep -c -- "$1" "$2" 2>/dev/null || true; }
fail=0
check() {  # description condition...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}

# ---- 1: nothing answers for 60 s ----
home1="$work/offline"; make_home "$home1" "$(free_port)" "$(free_port)"
timeout 120 "$game" --data data --home "$home1" --headless --seconds 60 > "$work/run1.out" 2>&1
log1="$home1/vexmarrow.log"
offline=$(count "the reward layer is offline" "$log1")
timefail=$(count "Time server connection failed" "$log1")
echo "run 1: reward offline lines $offline, time-server failure lines $timefail"
check "the reward layer says once that it is offline" [ "$offline" -eq 1 ]
check "network time says once that it is offline" [ "$(count 'network time is offline' "$log1")" -eq 1 ]
check "the time-server failure is logged a few times (1..6), not every try" \
  [ "$timefail" -ge 1 -a "$timefail" -le 6 ]

# ---- 2: the reward server comes up 30 s into the run ----
port=$(free_port)
home2="$work/late"; make_home "$home2" "$port" "$(free_port)"
timeout 150 "$game" --data data --home "$home2" --headless --seconds 60 > "$work/run2.out" 2>&1 &
game_pid=$!
sleep 30
"$server" --port "$port" --db "$work/reward.db" > "$work/server.out" 2>&1 &
server_pid=$!
wait "$game_pid"
log2="$home2/vexmarrow.log"
check "the late reward server is reached" grep -q "请求登录红包返回" "$log2"
check "the login completes" grep -q '请求登录红包成功\|请求登录红包返回.*"result":"success"' "$log2"
[ "$fail" -eq 0 ] && echo "check-offline: all checks passed" || { echo "logs: $log1 $log2 (kept in $work until exit)"; }
exit "$fail"
