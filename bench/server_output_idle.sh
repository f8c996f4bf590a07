#!/usr/bin/env bash
# The Server Output window following a quiet OpenArena server on 127.0.0.1 (no players, no bots):
# % of one core over a stretch (goal < 0.5%). The server runs in a tmux server of the script's own.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_server_output_idle >/dev/null
export QT_QPA_PLATFORM=offscreen
unset TMUX
export TMUX_TMPDIR
TMUX_TMPDIR=$(mktemp -d)
quake=$(mktemp -d)
trap 'tmux kill-server 2>/dev/null || true; rm -rf "$TMUX_TMPDIR" "$quake"' EXIT
ln -s /usr/lib/ioquake3/ioq3ded "$quake/ioq3ded"
port=$((27000 + RANDOM % 2000))
"$build/bench/bench_server_output_idle" "$seconds" "$quake" \
  +set dedicated 1 +set net_enabled 1 +set net_ip 127.0.0.1 +set net_port "$port" \
  +set sv_master1 "" +set sv_master2 "" +set sv_master3 "" +set sv_master4 "" +set sv_master5 "" \
  +set com_basegame baseoa +set fs_basepath /usr/lib/openarena-server +set fs_homepath "$quake" \
  +map oa_dm1
