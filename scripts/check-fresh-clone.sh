#!/usr/bin/env bash
# Runs the README's two commands in a fresh clone of the committed tree, in both orders:
# the demo, then the tests, then the demo again. Each must succeed whatever ran before.
set -euo pipefail
cd "$(dirname "$0")/.."
clone=$(mktemp -d)
trap 'rm -rf "$clone"' EXIT
git clone -q --no-hardlinks . "$clone/repo"
cd "$clone/repo"
# The demo's output is long: shown only when it fails.
run_demo() { ./scripts/demo.sh >"$1" 2>&1 || { cat "$1"; echo "demo failed ($1)" >&2; return 1; }; }
run_demo demo-first.log
./scripts/test.sh
run_demo demo-second.log
echo "fresh clone: demo, tests and demo again all passed"
