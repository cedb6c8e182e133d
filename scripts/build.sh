#!/usr/bin/env bash
# build.sh DIR [cmake options...] [-- TARGET...]: configures and builds into DIR (all
# targets unless some are named after "--"). KORVA_JOBS=N runs N compile jobs at once
# (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
dir=$1; shift
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
[ $# -gt 0 ] && shift
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" -j"$korva_jobs" "${targets[@]}"
