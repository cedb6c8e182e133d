#!/usr/bin/env bash
# Installs what the library and the demo need, builds them into build-demo/ (tests and
# benchmarks off), and runs the demo client against the simulated front.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh library
scripts/build.sh build-demo -DKORVA_BUILD_TESTS=OFF -DKORVA_BUILD_BENCH=OFF -- korva_demo korva-sim-front
exec build-demo/examples/korva_demo "$@"
