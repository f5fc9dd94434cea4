#!/usr/bin/env bash
# Installs what is missing, builds the library in Release and runs the
# examples: the version record, then the example JPEG codec on a photograph.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release
build/release/examples/version
build/release/examples/jpeg_tool demo tests/data/images/coffee.ppm
