#!/usr/bin/env bash
# Installs what building needs, builds the library and the examples in
# Release (no tests, no benchmarks: scripts/test.sh builds those) and runs
# the examples: the version record, then the example JPEG codec on a
# photograph of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DRVXJ_TESTS=OFF -DRVXJ_BENCH=OFF -DRVXJ_EXAMPLES=ON
cmake --build build/release
build/release/examples/version
build/release/examples/jpeg_tool demo tests/data/images/coffee.ppm
