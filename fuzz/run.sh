#!/usr/bin/env bash
# Builds the fuzz targets, replays every kept regression input, then fuzzes each target for the
# given number of seconds (default 60). New inputs go to build-fuzz/corpus/<target>; the seeds in
# fuzz/corpus/<target> are read, never written; the status replies also start from the captures
# the tests keep. A crash stops the script with the input's path.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(list_codec integer_text status_reply keystroke_text)

bash fuzz/build.sh >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  binary=build-fuzz/fuzz_$target
  mapfile -t kept < <(find "fuzz/regressions/$target" -type f ! -name '.keep' | sort)
  if ((${#kept[@]})); then
    "$binary" "${kept[@]}" >/dev/null 2>"build-fuzz/$target.replay.log" ||
      { cat "build-fuzz/$target.replay.log"; echo "fuzz: a kept input of $target fails again"; exit 1; }
  fi

  work=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target/
  mkdir -p "$work" "$artifacts"
  log=build-fuzz/$target.log
  max_len=4096
  [[ $target == status_reply ]] && max_len=16384
  seeds=("fuzz/corpus/$target")
  [[ $target == status_reply ]] && seeds+=(tests/lpb/core/fixtures)
  if ! "$binary" "$work" "${seeds[@]}" -max_total_time="$seconds" -max_len="$max_len" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target failed; the input is in $artifacts (keep it in fuzz/regressions/$target)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  units=$(find "$work" -type f | wc -l)
  echo "fuzz: $target ok: ${seconds}s, $runs runs, $rate execs/s, corpus $units inputs"
done
