#!/usr/bin/env bash
# Starting a server and typing a command into its console: how long each takes and how long the
# window goes without handling its events meanwhile (goal: no stall much above one tmux call).
# The engine is a stand-in that reads its console; it runs in a tmux server of the script's own.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_server_start >/dev/null
unset TMUX DISPLAY WAYLAND_DISPLAY
export TMUX_TMPDIR
TMUX_TMPDIR=$(mktemp -d)
quake=$(mktemp -d)
trap 'tmux kill-server 2>/dev/null || true; rm -rf "$TMUX_TMPDIR" "$quake"' EXIT
printf '#!/bin/sh\nexec cat >/dev/null\n' >"$quake/ioq3ded"
chmod +x "$quake/ioq3ded"
"$build/bench/bench_server_start" "$rounds" "$quake"
