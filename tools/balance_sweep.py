#!/usr/bin/env python3
"""Plays every floor with the autoplay bot over a set of seeds and prints a table of win rates.

Each run is `gongde --headless --autoplay --floor N --seed S` with a fresh save (so no run
carries best values or starting props into the next) and no revives. The table is Markdown,
ready for docs/balance.md; --plot also draws win rate and median merit by floor into a PNG.

    tools/balance_sweep.py --binary build-release/gongde --plot docs/balance-sweep.png
    tools/balance_sweep.py --binary build/gongde --floors 1,5 --seeds 5 --jobs 3
    tools/balance_sweep.py --from-json runs.jsonl --plot out.png    # table and plot of saved runs
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import zlib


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


def summarise(runs):
    """One row a floor, in floor order, from the summary lines of its runs."""
    by_floor = {}
    for r in runs:
        by_floor.setdefault(r["floor"], []).append(r)
    rows = []
    for floor in sorted(by_floor):
        rs = by_floor[floor]
        won = [r["merit"] for r in rs if r["result"] == "win"]
        rows.append({
            "floor": floor,
            "bosses": rs[0]["bossCount"],
            "runs": len(rs),
            "wins": len(won),
            "timeouts": sum(r["result"] == "timeout" for r in rs),
            "winRate": 100 * len(won) / len(rs),
            "medianMerit": statistics.median(r["merit"] for r in rs),
            "medianMeritOfWins": statistics.median(won) if won else None,
            "medianBeaten": statistics.median(r["bossesBeaten"] for r in rs),
            "medianSeconds": statistics.median(r["gameSeconds"] for r in rs),
        })
    return rows


def markdown_table(rows):
    out = ["| floor | bosses | wins | win rate | median merit | median merit of wins | median bosses beaten | "
           "median game time (s) |",
           "|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for r in rows:
        note = f" ({r['timeouts']} cut short)" if r["timeouts"] else ""
        won = "-" if r["medianMeritOfWins"] is None else f"{r['medianMeritOfWins']:g}"
        out.append(f"| {r['floor']} | {r['bosses']} | {r['wins']}/{r['runs']}{note} | {r['winRate']:.0f} % | "
                   f"{r['medianMerit']:g} | {won} | {r['medianBeaten']:g} | {r['medianSeconds']:.0f} |")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- the plot, without a plotting library
# A 5x7 font of the few characters the plot writes, one string a row, "#" for ink.
GLYPHS = {
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    "%": ["##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"],
    " ": ["....."] * 7,
    "(": ["...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."],
    ")": [".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "f": ["..##.", ".#...", "####.", ".#...", ".#...", ".#...", ".#..."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "w": [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
}

WHITE, INK, GRID = (255, 255, 255), (40, 40, 40), (225, 225, 225)
BAR, LINE, WON = (74, 134, 200), (230, 120, 30), (60, 160, 80)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [bytearray(WHITE * width) for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0 <= x < x1, y0 <= y < y1 (clipped)."""
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            self.px[y][3 * x0:3 * x1] = bytes(colour) * max(0, x1 - x0)

    def line(self, x0, y0, x1, y1, colour, thick=2):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.rect(x - thick / 2, y - thick / 2, x + thick / 2, y + thick / 2, colour)

    def text(self, x, y, s, colour=INK, scale=2, anchor="left"):
        width = len(s) * 6 * scale - scale
        if anchor == "centre":
            x -= width / 2
        elif anchor == "right":
            x -= width
        for n, ch in enumerate(s):
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        px = x + (6 * n + col) * scale
                        self.rect(px, y + row * scale, px + scale, y + (row + 1) * scale, colour)

    def png(self):
        raw = b"".join(b"\x00" + bytes(row) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def nice_top(value):
    """The smallest of 10, 20, 50, 100, 200... at or above value."""
    top = 10
    while top < value:
        for step in (2, 2.5, 2):
            top *= step
            if top >= value:
                break
    return int(top)


def plot_png(rows, path):
    """Win rate (bars, left axis in %), median merit of all runs and of the won runs (lines,
    right axis) by floor."""
    c = Canvas(720, 420)
    left, right, top, bottom = 80, 640, 60, 350
    merits = [r["medianMerit"] for r in rows] + [r["medianMeritOfWins"] or 0 for r in rows]
    merit_top = nice_top(max(merits + [1]))
    for i in range(6):
        y = bottom - (bottom - top) * i / 5
        c.rect(left, y, right, y + 1, GRID)
        c.text(left - 8, y - 7, f"{20 * i}%", anchor="right")
        c.text(right + 8, y - 7, f"{merit_top * i // 5}", colour=LINE)
    slot = (right - left) / len(rows)

    def height(merit):
        return bottom - (bottom - top) * merit / merit_top

    for n, r in enumerate(rows):
        cx = left + slot * (n + 0.5)
        c.rect(cx - slot * 0.3, bottom - (bottom - top) * r["winRate"] / 100, cx + slot * 0.3, bottom, BAR)
        c.text(cx, bottom + 10, str(r["floor"]), anchor="centre")
    for key, colour in (("medianMeritOfWins", WON), ("medianMerit", LINE)):
        # A floor without a win has no point; the line breaks there.
        points = [(left + slot * (n + 0.5), height(r[key])) if r[key] is not None else None
                  for n, r in enumerate(rows)]
        for a, b in zip(points, points[1:]):
            if a and b:
                c.line(*a, *b, colour, thick=3)
        for p in points:
            if p:
                c.rect(p[0] - 4, p[1] - 4, p[0] + 4, p[1] + 4, colour)
    c.rect(left, bottom, right, bottom + 2, INK)
    c.text((left + right) / 2, bottom + 36, "floor", anchor="centre")
    for x, colour, label in ((left - 60, BAR, "win rate"), (left + 100, LINE, "median merit"),
                             (left + 320, WON, "median merit of wins")):
        c.rect(x, 20, x + 14, 34, colour)
        c.text(x + 22, 20, label, colour=INK if colour == BAR else colour)
    with open(path, "wb") as out:
        out.write(c.png())


def parse_floors(text):
    if "-" in text:
        lo, hi = (int(x) for x in text.split("-"))
        return list(range(lo, hi + 1))
    return [int(x) for x in text.split(",")]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default="build/gongde", help="the game binary (a release build is fastest)")
    ap.add_argument("--floors", default="1-10", help="floors to play: 1-10, or a list such as 1,4,10")
    ap.add_argument("--seeds", type=int, default=40, help="seeds 1..N per floor (default 40)")
    ap.add_argument("--jobs", type=int, default=3, help="runs at once (default 3)")
    ap.add_argument("--data", default="", help="data folder to play with (default: the game's)")
    ap.add_argument("--max-game-seconds", type=float, default=3600, help="bound on one run's game time")
    ap.add_argument("--json", default="", help="also write every run's summary line to this file")
    ap.add_argument("--from-json", default="", help="read the summary lines of this file instead of playing")
    ap.add_argument("--plot", default="", help="also draw win rate and median merit by floor into this PNG")
    args = ap.parse_args()

    if args.from_json:
        with open(args.from_json) as f:
            runs = [json.loads(l) for l in f if l.strip()]
    else:
        floors = parse_floors(args.floors)
        keys = [(f, s) for f in floors for s in range(1, args.seeds + 1)]
        results = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = {pool.submit(play, args.binary, f, s, args.data, args.max_game_seconds): (f, s) for f, s in keys}
            for n, fut in enumerate(concurrent.futures.as_completed(futures), 1):
                results[futures[fut]] = fut.result()
                print(f"\r{n}/{len(keys)} runs", end="", file=sys.stderr, flush=True)
        print(file=sys.stderr)
        runs = [results[k] for k in sorted(results)]
        if args.json:
            with open(args.json, "w") as out:
                for r in runs:
                    out.write(json.dumps(r, ensure_ascii=False) + "\n")
    if not runs:
        sys.exit("balance_sweep: no runs to summarise")

    rows = summarise(runs)
    print(markdown_table(rows), end="")
    if args.plot:
        plot_png(rows, args.plot)


if __name__ == "__main__":
    main()
