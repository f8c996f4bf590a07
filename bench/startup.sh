#!/usr/bin/env bash
# Start-up time to "Tarvo Loaded Successfully." and resident memory, median of several runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_startup >/dev/null
export QT_QPA_PLATFORM=offscreen
for _ in $(seq "$runs"); do build-bench/bench/bench_startup; done |
  awk -F'[= ]' '{ t[NR]=$2; m[NR]=$4 } END {
    n=asort(t); asort(m); mid=int((n+1)/2);
    printf "runs=%d median_startup_ms=%.1f (loader alone: 700) median_rss_mb=%.1f\n", n, t[mid], m[mid]/1024 }'
