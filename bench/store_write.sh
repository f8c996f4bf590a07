#!/usr/bin/env bash
# One settings write against a plain atomic file replace: median and 99th percentile.
#   bench/store_write.sh [runs] [folder]   (folder: where the files go; default /var/tmp, on disk)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-500}
folder=${2:-${TMPDIR:-/var/tmp}}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_store_write >/dev/null
build-bench/bench/bench_store_write "$folder" "$runs"
