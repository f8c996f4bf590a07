#!/usr/bin/env bash
# Status reply parse time (64 players, both layouts), the kick reaction time and the time from a
# reply to a poll to the first announcement (both layouts) on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_lpb_parser >/dev/null
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_lpb_parser
