#!/usr/bin/env bash
# Grows the checked-in fuzz corpora (fuzz/corpus/<target>/) from a longer
# local run: every target starts from its seeds, every per-byte truncation of
# each seed and its current corpus, runs for SECONDS (default 600), and the
# result is merged (-merge=1) back into fuzz/corpus/<target>, keeping only
# the inputs that add coverage.  CI then starts from that coverage.
#
#   scripts/fuzz_corpus.sh [SECONDS] [TARGET...]
#
# Expects the fuzz build of scripts/test.sh in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
jobs=${JOBS:-$(nproc)}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in build/fuzz/fuzz/fuzz_*; do targets+=("$(basename "$t")"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grow() {
  local name=$1 short=${1#fuzz_}
  local bin=build/fuzz/fuzz/$name run=$work/$short/run start=$work/$short/start
  mkdir -p "$run" "$start" "fuzz/corpus/$short"
  # Seeds and their truncations at every length.
  local f i n
  for f in fuzz/seeds/"$short"/* fuzz/corpus/"$short"/*; do
    [ -f "$f" ] || continue
    n=$(stat -c %s "$f")
    cp "$f" "$start/"
    for ((i = 0; i < n; i++)); do head -c "$i" "$f" > "$start/$(basename "$f").cut$i"; done
  done
  ASAN_OPTIONS=detect_leaks=1 "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$work/$short-" "$run" "$start" > "$work/$short.log" 2>&1 ||
    { echo "$name found a crash: $(ls "$work/$short-"* 2>/dev/null)"; tail -30 "$work/$short.log"; return 1; }
  local merged=$work/$short/merged
  mkdir -p "$merged"
  "$bin" -merge=1 -rss_limit_mb=2048 "$merged" "$run" "$start" > "$work/$short.merge.log" 2>&1
  rm -f fuzz/corpus/"$short"/*
  cp "$merged"/* "fuzz/corpus/$short/" 2>/dev/null || true
  echo "$name: $(ls "fuzz/corpus/$short" | wc -l) inputs"
}

status=0
running=0
for t in "${targets[@]}"; do
  grow "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || status=1; running=$((running - 1)); fi
done
while [ "$running" -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done
exit $status
