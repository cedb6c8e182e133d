#!/usr/bin/env bash
# run_quickstart.sh SIM_FRONT QUICKSTART
# Runs the README's quick start, in a scratch directory, against a simulated front on a
# free port of 127.0.0.1, and checks that the order it sends is answered and filled.
set -euo pipefail
sim=$1 quickstart=$2
work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
"$sim" --port 0 >sim.out &
sim_pid=$!
for _ in $(seq 300); do  # up to 30 s for a loaded machine
  grep -q '^listening' sim.out && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
front=$(sed -n 's/^listening on //p' sim.out)
[ -n "$front" ] || { echo "the simulated front did not start"; exit 1; }
"$quickstart" "$front" | tee quickstart.out
for expected in "order 1: accepted" "traded 2 lots"; do
  grep -qxF "$expected" quickstart.out || { echo "the quick start did not print \"$expected\""; exit 1; }
done
