#!/usr/bin/env python3
"""Serves the web build (build-web/) to a browser on this machine or, with --lan, to a phone on
the same Wi-Fi.

    tools/serve-web.py [--dir DIR] [--port N] [--lan] [--mount NAME=DIR]... [--quiet]

Responses are gzipped when the browser accepts it, as a real host would send them, so what the
page downloads here is what it would download there. --port 0 picks a free port; the first line
printed is always "serving DIR at URL", which the browser tests read to find the port.
--mount NAME=DIR serves DIR under /NAME/ (the tests' automation scripts, fetched by the page's
?script=NAME/FILE). Only the page's own kinds of file are served: the build folder also holds
CMake's files, which nobody's browser needs.
"""

import argparse
import email.utils
import gzip
import http.server
import ipaddress
import json
import os
import posixpath
import signal
import socket
import subprocess
import sys
import threading
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
}
# Already compressed: gzip would only cost time.
STORED = {".png", ".jpg"}
# CMake's own files in the build folder.
HIDDEN_NAMES = {"CMakeCache.txt", "compile_commands.json", "CMakeFiles", "sysinc"}


class Gzipped:
    """Compressed bodies kept by path, size and modification time: the .wasm and .data take a
    moment to compress and a page load asks for them every time."""

    def __init__(self):
        self._lock = threading.Lock()
        self._bodies = {}

    def get(self, path, stat, raw):
        key = (path, stat.st_size, stat.st_mtime_ns)
        with self._lock:
            body = self._bodies.get(key)
        if body is None:
            body = gzip.compress(raw, compresslevel=6, mtime=0)
            with self._lock:
                self._bodies = {k: v for k, v in self._bodies.items() if k[0] != path}
                self._bodies[key] = body
        return body


def accepts_gzip(header):
    """Whether an Accept-Encoding header allows gzip (a q of 0 refuses it)."""
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if name.strip().lower() not in ("gzip", "*"):
            continue
        q = 1.0
        for param in params.split(";"):
            k, _, v = param.strip().partition("=")
            if k.strip() == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        return q > 0
    return False


class Site:
    """Maps a request path to a file of the build folder or of a mounted folder."""

    def __init__(self, root, mounts):
        self.root = os.path.realpath(root)
        self.mounts = {name: os.path.realpath(path) for name, path in mounts.items()}

    def file_for(self, url_path):
        path = urllib.parse.unquote(url_path.split("?", 1)[0].split("#", 1)[0])
        if "\0" in path or "\\" in path:
            return None
        parts = [p for p in posixpath.normpath(path).split("/") if p not in ("", ".")]
        if any(p == ".." or p.startswith(".") for p in parts):
            return None
        base = self.root
        if parts and parts[0] in self.mounts:
            base = self.mounts[parts[0]]
            parts = parts[1:]
        elif any(p in HIDDEN_NAMES for p in parts):
            return None
        if not parts:
            parts = ["index.html"]
        candidate = os.path.realpath(os.path.join(base, *parts))
        # A link out of the folder (build-web/sysinc points at the system's headers) stays shut.
        if os.path.commonpath([candidate, base]) != base:
            return None
        if os.path.isdir(candidate):
            candidate = os.path.join(candidate, "index.html")
        if os.path.splitext(candidate)[1].lower() not in TYPES or not os.path.isfile(candidate):
            return None
        return candidate


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "gongde-serve"
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self._reply(send_body=True)

    def do_HEAD(self):
        self._reply(send_body=False)

    def _reply(self, send_body):
        path = self.server.site.file_for(self.path)
        if path is None:
            return self._plain(404, "not found: " + self.path.split("?", 1)[0] + "\n", send_body)
        try:
            with open(path, "rb") as f:
                stat = os.fstat(f.fileno())
                raw = f.read()
        except OSError as e:
            return self._plain(500, "cannot read " + os.path.basename(path) + ": " + e.strerror + "\n", send_body)
        ext = os.path.splitext(path)[1].lower()
        tag = '"%x-%x"' % (stat.st_size, stat.st_mtime_ns)
        gzipped = ext not in STORED and accepts_gzip(self.headers.get("Accept-Encoding"))
        if gzipped:
            tag = tag[:-1] + '-gz"'
        if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            self._common_headers(tag, gzipped)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = self.server.gzipped.get(path, stat, raw) if gzipped else raw
        self.sent = (len(body) if send_body else 0, gzipped)
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self._common_headers(tag, gzipped)
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def _common_headers(self, tag, gzipped):
        self.send_header("ETag", tag)
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        # Always asked again (a 304 when unchanged): after a rebuild the browser must not keep an
        # old gongde.js beside a new gongde.wasm. Offline play is the service worker's job.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")

    def _plain(self, code, text, send_body):
        body = text.encode("utf-8")
        self.sent = (len(body) if send_body else 0, False)
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    # One line a request, "GET /gongde.wasm 200 1234567 gzip": the bytes of the body as sent,
    # which the budgets script adds up.
    def log_request(self, code="-", size="-"):
        if self.server.quiet:
            return
        body, gzipped = getattr(self, "sent", (0, False))
        self.sent = (0, False)
        path = self.path.split("?", 1)[0]
        sys.stderr.write("%s %s %s %d%s\n" % (self.command, path, code, body, " gzip" if gzipped else ""))
        sys.stderr.flush()

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    # A browser opens several connections at once, a few browsers in the tests more.
    request_queue_size = 64


def lan_addresses():
    """This machine's IPv4 addresses on its local networks, read from the system (nothing is
    sent anywhere to find them)."""
    found = []
    try:
        out = subprocess.run(["ip", "-j", "-4", "addr", "show"], capture_output=True, text=True, timeout=5).stdout
        for link in json.loads(out or "[]"):
            for info in link.get("addr_info", []):
                found.append(info.get("local", ""))
    except (OSError, ValueError, subprocess.SubprocessError):
        try:
            found = socket.gethostbyname_ex(socket.gethostname())[2]
        except OSError:
            found = []
    usable = []
    for a in found:
        try:
            ip = ipaddress.ip_address(a)
        except ValueError:
            continue
        if not ip.is_loopback and not ip.is_link_local and a not in usable:
            usable.append(a)
    return usable


def stamp_warning(root):
    """A line when build-stamp.js is missing or older than the build: the service worker would
    then keep serving the build it cached before."""
    stamp = os.path.join(root, "build-stamp.js")
    built = [os.path.join(root, n) for n in ("gongde.js", "gongde.wasm", "gongde.data")]
    if not all(os.path.isfile(p) for p in built):
        return "note: no complete web build in %s yet (make web)" % root
    if not os.path.isfile(stamp):
        return "note: %s has no build-stamp.js (python3 tools/web-stamp.py %s): the page plays but is not kept offline" % (root, root)
    newest = max(os.path.getmtime(p) for p in built)
    if os.path.getmtime(stamp) < newest:
        return "note: build-stamp.js is older than the build (python3 tools/web-stamp.py %s)" % root
    return None


def parse_mount(text):
    name, sep, path = text.partition("=")
    if not sep or not name or "/" in name or name.startswith("."):
        raise argparse.ArgumentTypeError("--mount takes NAME=DIR, not '%s'" % text)
    if not os.path.isdir(path):
        raise argparse.ArgumentTypeError("--mount %s: no folder %s" % (name, path))
    return name, path


def main(argv):
    parser = argparse.ArgumentParser(prog="serve-web.py", description="Serve the game's web build.")
    parser.add_argument("--dir", default=os.path.join(ROOT, "build-web"), help="the build folder (default build-web)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    parser.add_argument("--lan", action="store_true",
                        help="listen on every network of this machine (0.0.0.0), for a phone on the same Wi-Fi")
    parser.add_argument("--mount", action="append", type=parse_mount, default=[], metavar="NAME=DIR",
                        help="also serve DIR under /NAME/")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args(argv)
    if not 0 <= args.port <= 65535:
        parser.error("--port must be 0 to 65535, not %d" % args.port)
    if not os.path.isdir(args.dir):
        print("serve-web: no folder %s (make web builds it)" % args.dir, file=sys.stderr)
        return 1

    host = "0.0.0.0" if args.lan else "127.0.0.1"
    try:
        server = Server((host, args.port), Handler)
    except OSError as e:
        print("serve-web: cannot listen on %s:%d: %s" % (host, args.port, e.strerror), file=sys.stderr)
        return 1
    server.site = Site(args.dir, dict(args.mount))
    server.gzipped = Gzipped()
    server.quiet = args.quiet
    port = server.server_address[1]

    print("serving %s at http://127.0.0.1:%d/" % (args.dir, port), flush=True)
    if args.lan:
        addresses = lan_addresses()
        for a in addresses:
            print("  on a phone on the same Wi-Fi: http://%s:%d/" % (a, port))
        if not addresses:
            print("  no local network address found: is this machine on the Wi-Fi?")
        print("  (over plain http from another machine the game plays, but the browser offers no install and no offline play)")
    # The page's service worker keeps the build it has: after a rebuild, a reload shows the
    # old one once, with a notice to tap for the new one.
    print("  after a rebuild, tap the page's 新版本已就绪 notice (or close every tab of it and open it again)")
    warning = stamp_warning(args.dir)
    if warning:
        print(warning)
    sys.stdout.flush()

    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown, daemon=True).start())
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
