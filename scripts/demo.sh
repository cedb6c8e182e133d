#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo client against the simulated front.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DKORVA_BUILD_TESTS=OFF -DKORVA_BUILD_BENCH=OFF
exec build/examples/korva_demo "$@"
