#!/usr/bin/env bash
# The headless soak: the autoplay bot plays every floor with each seed, revives on, in a build
# with the address and undefined-behaviour checks, each seed's floors one after another on one
# save store as a player would. Every run must end normally, print its summary, and leave no
# sanitizer report.
#   tools/soak.sh [BUILD_DIR] [MAX_GAME_SECONDS] [SEEDS...]   (default: build-asan 900 1 2 3)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
limit=${2:-900}
shift $(( $# > 2 ? 2 : $# ))
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
game="$build/gongde"
[ -x "$game" ] || { echo "no game at $game (make soak builds it)" >&2; exit 2; }
if ! "$game" --help | grep -q -- '--autoplay'; then
  echo "this build of the game has no --autoplay bot yet: nothing to soak" >&2
  exit 2
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
work="$build/soak"
rm -rf "$work"
mkdir -p "$work"
failed=0
runs=0
for seed in "${seeds[@]}"; do
  for floor in 1 2 3 4 5 6 7 8 9 10; do
    name="seed$seed-floor$floor"
    start=$(date +%s)
    # Wall time is bounded too: headless, a game second takes a few hundredths of one.
    timeout $(( limit / 2 + 120 )) "$game" --headless --quiet --autoplay --floor "$floor" --seed "$seed" \
      --revives 3 --max-game-seconds "$limit" --save "$work/save-seed$seed.sqlite" \
      >"$work/$name.out" 2>"$work/$name.err"
    status=$?
    runs=$((runs + 1))
    summary=$(grep -m1 '^{' "$work/$name.out" || true)
    problem=""
    if [ $status -ne 0 ]; then
      problem="exit status $status"
    elif grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ' "$work/$name.err"; then
      problem="sanitizer report"
    elif [ -z "$summary" ]; then
      problem="no summary line"
    elif ! grep -q "\"floor\":$floor[,}]" <<<"$summary" || ! grep -qE '"result":"(win|dead|timeout)"' <<<"$summary"; then
      problem="unexpected summary"
    fi
    if [ -n "$problem" ]; then
      failed=$((failed + 1))
      echo "FAIL $name: $problem ($(( $(date +%s) - start )) s); see $work/$name.err"
      grep -E 'ERROR|runtime error|SUMMARY' "$work/$name.err" | head -5
      echo "  again: $game --headless --autoplay --floor $floor --seed $seed --revives 3 --max-game-seconds $limit"
    else
      echo "ok   $name ($(( $(date +%s) - start )) s): $summary"
    fi
  done
done
echo "$runs runs, $failed failed"
[ $failed -eq 0 ]
