#!/usr/bin/env bash
# The whole test suite: Release build and tests, the same under AddressSanitizer
# and UndefinedBehaviorSanitizer, then every fuzz target for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-20}

echo "== Release"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --output-on-failure

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVXJ_SANITIZE=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure

echo "== Fuzzing (${fuzz_seconds}s per target)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVXJ_FUZZ=ON
cmake --build build/fuzz -j "$jobs"
shopt -s nullglob
targets=(build/fuzz/fuzz/fuzz_*)
pids=()
for t in "${targets[@]}"; do
  name=$(basename "$t")
  mkdir -p "build/fuzz/corpus/$name"
  seeds=()
  [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds=("fuzz/seeds/${name#fuzz_}")
  ASAN_OPTIONS=detect_leaks=1 "$t" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/$name-" "build/fuzz/corpus/$name" "${seeds[@]}" \
    > "build/fuzz/$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz target $(basename "${targets[$i]}") failed:"; tail -40 "build/fuzz/$(basename "${targets[$i]}").log"
    failed=1
  else
    echo "$(basename "${targets[$i]}"): $(grep -E '^(#[0-9]+|Done)' "build/fuzz/$(basename "${targets[$i]}").log" | tail -1)"
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "all tests and ${#targets[@]} fuzz targets passed"
