#!/usr/bin/env python3
"""Writes DIR/build-stamp.js for the web build in DIR (default build-web): the SHA-256 of every
file the service worker keeps for offline play, and a version made of them.

    tools/web-stamp.py [DIR]

sw.js imports the stamp, so a new build is a new worker (the browser compares the worker's
scripts byte for byte), its cache is named by the version, and every file it caches is checked
against its hash: a build caught half-copied is refused, never cached as a mismatched
gongde.js and gongde.wasm. Run after every web build; the file is left alone when nothing
changed. Exit 1 when the build is incomplete.
"""

import hashlib
import json
import os
import sys

REQUIRED = ["index.html", "gongde-page.js", "gongde.js", "gongde.wasm", "gongde.data", "manifest.webmanifest"]
# Drawn by the game's own painter; a build without them yet still plays offline.
OPTIONAL = ["icons/icon-180.png", "icons/icon-192.png", "icons/icon-512.png"]


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def stamp_text(folder):
    missing = [n for n in REQUIRED if not os.path.isfile(os.path.join(folder, n))]
    if missing:
        raise FileNotFoundError("web-stamp: %s lacks %s (make web)" % (folder, ", ".join(missing)))
    files = {n: sha256(os.path.join(folder, n)) for n in REQUIRED + OPTIONAL if os.path.isfile(os.path.join(folder, n))}
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    build = {"version": version, "files": files}
    return ("// Written by tools/web-stamp.py after each web build: what the service worker keeps.\n"
            "self.gongdeBuild = " + json.dumps(build, indent=1, sort_keys=True) + ";\n")


def main(argv):
    folder = argv[0] if argv else os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "build-web")
    try:
        text = stamp_text(folder)
    except FileNotFoundError as e:
        print(e, file=sys.stderr)
        return 1
    path = os.path.join(folder, "build-stamp.js")
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    # Written whole or not at all: a worker update reading it half-written would be refused.
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(partial, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
