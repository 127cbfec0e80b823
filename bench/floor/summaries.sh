#!/usr/bin/env bash
# The autoplay summaries of a table of floors and seeds, held against bench/floor/summaries.txt:
# a change made for speed must leave every run's summary as it was.
#     bench/floor/summaries.sh check [BUILD]    (make check-summaries; make bench runs it too)
#     bench/floor/summaries.sh renew [BUILD]    (make renew-summaries: writes the table anew)
# Each line of the table is the options after `gongde --headless --autoplay`, a tab, and the
# summary line that run prints. Every run has a fresh save of its own, so the table holds
# whatever the player's store holds. Renew it in a commit of its own when the game's rules or
# data change on purpose (pacing, difficulty, props); never to make a speed change pass.
# Exit status: 0 when every summary is as in the table, 1 when one differs or a run fails.
set -uo pipefail
cd "$(dirname "$0")/../.."

mode=${1:-}
build=${2:-build}
table=bench/floor/summaries.txt
game="$build/gongde"
case "$mode" in
  check | renew) ;;
  *) echo "usage: bench/floor/summaries.sh check|renew [BUILD]" >&2; exit 2 ;;
esac
[ -x "$game" ] || { echo "summaries: no game at $game (make build BUILD=$build first)" >&2; exit 2; }

# The runs of the table: every floor with three seeds, and one seed with revives, whose runs go
# on past a death to the later bosses.
runs() {
  for floor in 1 2 3 4 5 6 7 8 9 10; do
    for seed in 1 7 11; do echo "--floor $floor --seed $seed"; done
    echo "--floor $floor --seed 5 --revives 3"
  done
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# summary OPTIONS: the summary line of one run, or a line starting with "error:".
summary() {
  local options=$1 save line
  save="$scratch/save-$RANDOM$RANDOM.sqlite"
  # shellcheck disable=SC2086  # the options are words
  line=$("$game" --headless --quiet --autoplay $options --save "$save" 2>"$scratch/err" | grep -m1 '^{')
  if [ -z "$line" ]; then
    echo "error: no summary ($(head -c 200 "$scratch/err" | tr '\n' ' '))"
  else
    echo "$line"
  fi
}

if [ "$mode" = renew ]; then
  {
    echo "# gongde --headless --autoplay OPTIONS, a tab, the summary it prints (bench/floor/summaries.sh renew)"
    while read -r options; do printf '%s\t%s\n' "$options" "$(summary "$options")"; done < <(runs)
  } >"$table.new"
  if grep -q $'\terror:' "$table.new"; then
    grep $'\terror:' "$table.new" >&2
    rm -f "$table.new"
    echo "summaries: a run failed; $table left as it was" >&2
    exit 1
  fi
  mv "$table.new" "$table"
  echo "summaries: $table renewed ($(grep -vc '^#' "$table") runs)"
  exit 0
fi

[ -f "$table" ] || { echo "summaries: no table $table (bench/floor/summaries.sh renew makes it)" >&2; exit 2; }
checked=0
differ=0
while IFS=$'\t' read -r options expected; do
  case "$options" in '#'* | '') continue ;; esac
  got=$(summary "$options")
  checked=$((checked + 1))
  if [ "$got" != "$expected" ]; then
    differ=$((differ + 1))
    printf 'summaries: --headless --autoplay %s\n  table: %s\n  now:   %s\n' "$options" "$expected" "$got" >&2
  fi
done <"$table"
if [ "$differ" -gt 0 ]; then
  echo "summaries: $differ of $checked runs differ from $table" >&2
  exit 1
fi
echo "summaries: all $checked runs as in $table"
