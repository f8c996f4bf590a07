#!/usr/bin/env bash
# Set up, build and start the server manager.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-release --target TarvoSrv
exec build-release/src/TarvoSrv
