#!/usr/bin/env bash
# The kicker over thousands of changing replies from a stand-in server on 127.0.0.1; commands
# keep the channel's real pacing (about one a second once the burst is spent), so a run takes about
# 1.2 s per poll (2000 polls: ~40 min).
# Usage: bench/soak.sh [polls]
set -euo pipefail
cd "$(dirname "$0")/.."
polls=${1:-2000}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_kicker_soak >/dev/null
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_kicker_soak "$polls"
