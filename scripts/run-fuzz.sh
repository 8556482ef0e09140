#!/usr/bin/env bash
# Runs every fuzz target of a tree built with VELLIX_FUZZ (or those named
# in FUZZ_TARGETS) for FUZZ_SECONDS (60) each, FUZZ_JOBS (3) at a time, from the seeds the build made and the
# corpus earlier runs kept (BUILD/fuzz/corpus/<target>). An input that
# breaks a target is kept as BUILD/fuzz/crashes/<target>-crash-*; the run
# then fails and names it. Mend the fault and copy the input into
# tests/fuzz/<target>/, which the normal test run replays.
# Usage: run-fuzz.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run-fuzz.sh BUILD_DIR}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-3}
fuzz=$build/fuzz
rm -rf "$fuzz/crashes" "$fuzz/logs"
mkdir -p "$fuzz/corpus" "$fuzz/crashes" "$fuzz/logs"

run_target() {
  local program=$1 name max_len=4096
  name=$(basename "$program")
  case $name in index_fuzz | table_fuzz) max_len=65536 ;; esac
  mkdir -p "$fuzz/corpus/$name"
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
      -print_final_stats=1 -artifact_prefix="$fuzz/crashes/$name-" \
      "$fuzz/corpus/$name" "$fuzz/seeds/$name" > "$fuzz/logs/$name.log" 2>&1; then
    echo "$name: clean"
  else
    echo "$name: FAILED (see $fuzz/logs/$name.log)"
  fi
}
export -f run_target
export fuzz seconds

targets=$(find "$fuzz" -maxdepth 1 -type f -name '*_fuzz' -perm -u+x | sort)
if [ -n "${FUZZ_TARGETS:-}" ]; then
  targets=$(for name in $FUZZ_TARGETS; do printf '%s\n' "$fuzz/$name"; done)
fi
[ -n "$targets" ] || { echo "no fuzz targets in $fuzz: configure with -DVELLIX_FUZZ=ON" >&2; exit 1; }
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target {}'

echo
printf '%-18s %12s %8s %8s\n' target executions cov ft
for log in "$fuzz"/logs/*.log; do
  name=$(basename "$log" .log)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo "?")
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo "?")
  printf '%-18s %12s %8s %8s\n' "$name" "$runs" "$cov" "$ft"
done
crashes=$(find "$fuzz/crashes" -type f | sort)
if [ -n "$crashes" ]; then
  echo
  echo "inputs that broke a target (mend, then copy into tests/fuzz/<target>/):"
  printf '  %s\n' $crashes
  exit 1
fi
