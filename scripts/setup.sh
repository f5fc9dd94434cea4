#!/usr/bin/env bash
# Installs what is missing, builds the library in Release and runs an example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release
build/release/examples/version
