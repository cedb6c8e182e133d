#!/usr/bin/env bash
# Installs what the tests need, builds the whole suite and the benchmarks into build/, and
# runs every test; fails when a test fails or when none ran. Extra arguments go to ctest.
# KORVA_JOBS=N runs N compile jobs and N tests at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/install-deps.sh tests
# Named explicitly: whatever an earlier configure left in build/'s cache, the suite is built.
scripts/build.sh build -DKORVA_BUILD_TESTS=ON -DKORVA_BUILD_BENCH=ON
# The install test builds a release of the libraries with as many compile jobs.
export KORVA_JOBS=$korva_jobs
cd build && ctest --output-on-failure --no-tests=error -j"$korva_jobs" "$@"
