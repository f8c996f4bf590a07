#!/usr/bin/env bash
# Reading the map names of the whole OpenArena baseoa folder (nine archives, 5,400 entries), cold
# and warm (goal: under 100 ms warm). Optional arguments: another folder, and the number of runs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_game_maps >/dev/null
build-bench/bench/bench_game_maps "${1:-/usr/lib/openarena-server/baseoa}" "${2:-21}"
