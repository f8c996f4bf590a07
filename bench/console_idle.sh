#!/usr/bin/env bash
# The Enhanced Console page's cost while no server runs: % of one core over a minute (goal < 0.5%),
# once with no tmux server at all and once with a tmux server that has other sessions only. Each
# case also runs without the page, to show what the bare event loop costs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_console_idle >/dev/null
export QT_QPA_PLATFORM=offscreen
unset TMUX
export TMUX_TMPDIR
TMUX_TMPDIR=$(mktemp -d)
trap 'tmux kill-server 2>/dev/null || true; rm -rf "$TMUX_TMPDIR"' EXIT

echo "no tmux server:"
"$build/bench/bench_console_idle" "$seconds" baseline
"$build/bench/bench_console_idle" "$seconds" page

echo "tmux server with another session:"
tmux new-session -d -s other "sleep 100000"
"$build/bench/bench_console_idle" "$seconds" baseline
"$build/bench/bench_console_idle" "$seconds" page
