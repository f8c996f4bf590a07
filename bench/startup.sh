#!/usr/bin/env bash
# Start-up time to "Tarvo Loaded Successfully." and resident memory, median of several runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_startup >/dev/null
export QT_QPA_PLATFORM=offscreen
results=$(for _ in $(seq "$runs"); do build-bench/bench/bench_startup 2>/dev/null; done)
median() { sort -n | awk '{ v[NR]=$1 } END { print v[int((NR+1)/2)] }'; }
startup=$(sed -n 's/.*startup_ms=\([0-9.]*\).*/\1/p' <<<"$results" | median)
rss=$(sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p' <<<"$results" | median)
echo "runs=$runs median_startup_ms=$startup (the loader alone takes 700) median_rss_mb=$(awk -v k="$rss" 'BEGIN { printf "%.1f", k/1024 }')"
