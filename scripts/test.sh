#!/usr/bin/env bash
# Set up, build the programs and their package, and run every test under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --with-tests
bash scripts/check_format.sh
bash scripts/check_layers.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The programs, the benchmarks and the package, in a plain unoptimised build (quicker to build).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE= -DTARVO_WERROR=ON -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$jobs"
bash scripts/check_package.sh build

# Every test, once, in the build with AddressSanitizer and UndefinedBehaviorSanitizer: compiling
# the tests a second time without them would find nothing these runs miss.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVO_WERROR=ON -DTARVO_SANITIZE=ON \
  -DTARVO_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
bash fuzz/run.sh 20
