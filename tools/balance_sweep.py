#!/usr/bin/env python3
"""Plays every floor with the autoplay bot over a set of seeds and prints a table of win rates.

Each run is `gongde --headless --autoplay --floor N --seed S` with a fresh save (so no run
carries best values or starting props into the next) and no revives. The table is Markdown,
ready for docs/balance.md.

    tools/balance_sweep.py --binary build-release/gongde            # floors 1-10, seeds 1-20
    tools/balance_sweep.py --binary build/gongde --floors 1,5 --seeds 5 --jobs 3
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile


def play(binary, floor, seed, data, max_seconds):
    with tempfile.TemporaryDirectory(prefix="gongde-sweep-") as tmp:
        cmd = [binary, "--headless", "--quiet", "--autoplay", "--floor", str(floor), "--seed", str(seed),
               "--save", os.path.join(tmp, "save.sqlite"), "--max-game-seconds", str(max_seconds)]
        if data:
            cmd += ["--data", data]
        done = subprocess.run(cmd, capture_output=True, text=True)
    lines = [l for l in done.stdout.splitlines() if l.strip()]
    if done.returncode != 0 or not lines:
        raise RuntimeError(f"floor {floor} seed {seed}: exit {done.returncode}: {done.stderr.strip()[-400:]}")
    return json.loads(lines[-1])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default="build/gongde", help="the game binary (a release build is fastest)")
    ap.add_argument("--floors", default="1-10", help="floors to play: 1-10, or a list such as 1,4,10")
    ap.add_argument("--seeds", type=int, default=20, help="seeds 1..N per floor (default 20)")
    ap.add_argument("--jobs", type=int, default=3, help="runs at once (default 3)")
    ap.add_argument("--data", default="", help="data folder to play with (default: the game's)")
    ap.add_argument("--max-game-seconds", type=float, default=3600, help="bound on one run's game time")
    ap.add_argument("--json", default="", help="also write every run's summary line to this file")
    args = ap.parse_args()

    if "-" in args.floors:
        lo, hi = (int(x) for x in args.floors.split("-"))
        floors = list(range(lo, hi + 1))
    else:
        floors = [int(x) for x in args.floors.split(",")]
    runs = [(f, s) for f in floors for s in range(1, args.seeds + 1)]

    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.binary, f, s, args.data, args.max_game_seconds): (f, s) for f, s in runs}
        for n, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            results[futures[fut]] = fut.result()
            print(f"\r{n}/{len(runs)} runs", end="", file=sys.stderr, flush=True)
    print(file=sys.stderr)

    if args.json:
        with open(args.json, "w") as out:
            for key in sorted(results):
                out.write(json.dumps(results[key], ensure_ascii=False) + "\n")

    print("| floor | bosses | wins | win rate | median merit | median bosses beaten | median game time (s) |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    for f in floors:
        rows = [results[(f, s)] for s in range(1, args.seeds + 1)]
        wins = sum(r["result"] == "win" for r in rows)
        timeouts = sum(r["result"] == "timeout" for r in rows)
        merit = statistics.median(r["merit"] for r in rows)
        beaten = statistics.median(r["bossesBeaten"] for r in rows)
        secs = statistics.median(r["gameSeconds"] for r in rows)
        note = f" ({timeouts} cut short)" if timeouts else ""
        print(f"| {f} | {rows[0]['bossCount']} | {wins}/{len(rows)}{note} | {100 * wins / len(rows):.0f} % | "
              f"{merit:g} | {beaten:g} | {secs:.0f} |")


if __name__ == "__main__":
    main()
