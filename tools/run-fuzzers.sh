#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build for a while each, on its seed inputs and on the
# inputs kept from earlier runs, then once over the inputs that found faults before.
#   tools/run-fuzzers.sh [BUILD_DIR] [SECONDS_EACH] [NAME...]
# Exit status 1 when a program found something: its input is left in BUILD_DIR/fuzz-findings.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-30}
shift $(( $# > 2 ? 2 : $# ))
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do names+=("$(basename "$program")"); done
fi
[ -x "$build/fuzz/${names[0]}" ] || { echo "no fuzz programs in $build/fuzz (build them with: make fuzz-build)" >&2; exit 2; }

findings="$build/fuzz-findings"
mkdir -p "$findings"
failed=()
for name in "${names[@]}"; do
  program="$build/fuzz/$name"
  kept="$build/fuzz-corpus/$name"
  mkdir -p "$kept"
  seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds+=("tests/fuzz/corpus/$name")
  # The shipped tables are the best start for the table reader.
  [ "$name" = fuzz_data_table ] && seeds+=(data)
  dict=()
  [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")

  # Inputs that broke a program once must never break it again.
  regressions="tests/fuzz/regressions/$name"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if ! "$program" -runs=1 "$regressions"/* >"$findings/$name-regressions.log" 2>&1; then
      echo "$name: an earlier finding is back, see $findings/$name-regressions.log"
      failed+=("$name")
      continue
    fi
  fi

  start=$(date +%s)
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "${dict[@]}" "$kept" "${seeds[@]}" >"$findings/$name.log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$findings/$name.log" | grep -o '[0-9]*$')
  if [ $status -ne 0 ]; then
    echo "$name: FOUND A FAULT after $(( $(date +%s) - start )) s"
    grep -E 'ERROR:|runtime error|property broken|SUMMARY' "$findings/$name.log" | head -5
    grep -o "Test unit written to .*" "$findings/$name.log"
    echo "  reproduce: $program <that file>"
    failed+=("$name")
  else
    echo "$name: ${runs:-?} inputs in $(( $(date +%s) - start )) s, nothing found"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzing found faults in: ${failed[*]}"; exit 1; }
