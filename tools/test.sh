#!/usr/bin/env bash
# Builds everything and runs every test. NR_PRESET picks the preset (default: debug; asan for sanitizers);
# NR_CTEST_ARGS goes on to ctest (CI leaves the balance test to the debug run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
preset="${NR_PRESET:-debug}"
jobs="${NR_JOBS:-$(nproc)}"
cmake --preset "$preset" -G Ninja -DNR_WERROR="${NR_WERROR:-OFF}"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" ${NR_CTEST_ARGS:-}
