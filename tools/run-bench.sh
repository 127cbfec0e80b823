#!/usr/bin/env bash
# Runs every benchmark of a build and checks the figures against the game's budgets:
#     tools/run-bench.sh [BUILD]          (make bench calls it with the build folder)
# Results go to BUILD/bench-results/<program>.json (Google Benchmark's JSON) with each program's
# log beside it; the last lines printed are the table of figures and budgets. The exit status
# is 1 when a budget is missed or a benchmark fails, 0 otherwise.
#
# The window benchmarks (cold start, drawing) need a display: without DISPLAY they run under
# xvfb-run at 1080x1920 when it is installed (bash tools/setup-deps.sh xvfb xauth), and are
# skipped with a note otherwise. BENCH_ARGS is passed to every program, for example
#     BENCH_ARGS=--benchmark_repetitions=5 tools/run-bench.sh build
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
bin="$build/bench"
out="$build/bench-results"
if [ ! -x "$bin/bench_report" ]; then
  echo "run-bench: no benchmarks in $build (configure with -DGONGDE_BUILD_BENCH=ON and build first)" >&2
  exit 1
fi
mkdir -p "$out"
rm -f "$out"/*.json
read -r -a extra <<<"${BENCH_ARGS:-}"

status=0
run() {  # run PROGRAM [launcher...]
  local prog=$1
  shift
  echo "== $prog"
  if ! "$@" "$bin/$prog" --benchmark_out="$out/$prog.json" --benchmark_out_format=json "${extra[@]}" \
      2>"$out/$prog.log"; then
    echo "run-bench: $prog failed (see $out/$prog.log)" >&2
    status=1
  fi
}

run bench_engine
run bench_foundation
run bench_content
run bench_battle
run bench_alloc
run bench_floor

if [ -n "${DISPLAY:-}" ]; then
  display=()
elif command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a -s "-screen 0 1080x1920x24")
else
  display=none
  echo "run-bench: no display and no xvfb-run: cold start and drawing skipped" \
       "(install it with: bash tools/setup-deps.sh xvfb xauth)" >&2
fi
if [ "${display[*]}" != none ]; then
  run bench_startup "${display[@]}"
  run bench_render "${display[@]}"
fi

echo "== autoplay summaries"
bench/floor/summaries.sh check "$build" || status=1

echo
"$bin/bench_report" "$out"/*.json || status=1
exit $status
