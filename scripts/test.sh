#!/usr/bin/env bash
# The whole test suite: Release build and tests, the same under AddressSanitizer
# and UndefinedBehaviorSanitizer, then under ThreadSanitizer, then every fuzz
# target for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

echo "== Release"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRVXJ_TESTS=ON -DRVXJ_BENCH=ON -DRVXJ_EXAMPLES=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --output-on-failure

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVXJ_SANITIZE=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure

echo "== ThreadSanitizer (clang, its OpenMP runtime with Archer, 4 workers by default)"
# Every test runs; OMP_NUM_THREADS=4 gives every row-parallel call that does
# not force a count of its own a team.  TSan.DeliberateRaceIsReported shows
# that a race is seen; any report from another test fails it.  (The memory
# bound of the example codec is left out: TSan's shadow memory counts in it.)
CC=clang CXX=clang++ cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRVXJ_SANITIZE_THREAD=ON -DRVXJ_BENCH=OFF -DRVXJ_EXAMPLES=OFF
cmake --build build/tsan -j "$jobs"
archer=$(dirname "$(readlink -f "$(command -v clang)")")/../lib/libarcher.so
[ -f "$archer" ] || { echo "libarcher.so not found (libomp-dev)"; exit 1; }
OMP_NUM_THREADS=4 OMP_TOOL_LIBRARIES="$archer" TSAN_OPTIONS=ignore_noninstrumented_modules=1 \
  ctest --test-dir build/tsan -j "$jobs" --output-on-failure \
    -E '^JpegExampleHostile\.ProgressiveMemoryStaysAtTheCoefficientsSize$'

echo "== Fuzzing (${fuzz_seconds}s per target, ${jobs} at a time)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVXJ_FUZZ=ON
cmake --build build/fuzz -j "$jobs"
# Each target starts from its seeds and its checked-in corpus (grown by
# scripts/fuzz_corpus.sh); what it finds goes to build/fuzz/corpus only.
fuzz_one() {
  local t=$1 name short
  name=$(basename "$t")
  short=${name#fuzz_}
  mkdir -p "build/fuzz/corpus/$name"
  local dirs=()
  for d in "fuzz/corpus/$short" "fuzz/seeds/$short"; do [ -d "$d" ] && dirs+=("$d"); done
  if ASAN_OPTIONS=detect_leaks=1 "$t" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/$name-" "build/fuzz/corpus/$name" "${dirs[@]}" \
      > "build/fuzz/$name.log" 2>&1; then
    echo "$name: $(grep -E '^(#[0-9]+|Done)' "build/fuzz/$name.log" | tail -1)"
  else
    echo "fuzz target $name failed:"
    tail -40 "build/fuzz/$name.log"
    return 1
  fi
}
shopt -s nullglob
targets=(build/fuzz/fuzz/fuzz_*)
failed=0
running=0
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ "$failed" -eq 0 ] || exit 1
echo "all tests and ${#targets[@]} fuzz targets passed"
