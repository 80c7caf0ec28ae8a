#!/usr/bin/env bash
# Sets up, builds and runs every test suite, then the short benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
ctest --preset release -j"$(nproc)"
if [[ -x build/release/bench/hexgrove_bench ]]; then
  build/release/bench/hexgrove_bench --benchmark_min_time=0.05
fi
