// tools/serve-web.py and tools/web-stamp.py without a browser: what the server sends for each
// kind of file, what it keeps shut, and the stamp the service worker reads.
"use strict";

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync, spawnSync } = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const h = require("./harness");

function get(origin, urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.get(origin + urlPath, { headers }, (reply) => {
      const chunks = [];
      reply.on("data", (c) => chunks.push(c));
      reply.on("end", () => resolve({ status: reply.statusCode, headers: reply.headers, body: Buffer.concat(chunks) }));
    });
    request.on("error", reject);
  });
}

const PAGE_FILES = {
  "index.html": "<!doctype html><title>t</title>",
  "gongde.js": "var x = 1;\n".repeat(500),
  "gongde.wasm": crypto.randomBytes(4096),
  "gongde.data": Buffer.alloc(50000, 7),
  "gongde-page.js": "// page\n",
  "manifest.webmanifest": "{\"name\": \"功德\"}",
  "icons/icon-192.png": crypto.randomBytes(300),
  "CMakeCache.txt": "CMAKE_BUILD_TYPE:STRING=Release\n",
};

let dir;
let extra;
let server;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "gongde-serve-test-"));
  for (const [name, content] of Object.entries(PAGE_FILES)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), content);
  }
  fs.mkdirSync(path.join(dir, "CMakeFiles"));
  fs.writeFileSync(path.join(dir, "CMakeFiles", "rules.js"), "secret");
  fs.writeFileSync(path.join(dir, ".hidden.js"), "secret");
  fs.symlinkSync(os.tmpdir(), path.join(dir, "outside"));
  extra = fs.mkdtempSync(path.join(os.tmpdir(), "gongde-serve-mount-"));
  fs.writeFileSync(path.join(extra, "flow.txt"), "wait 1\n");
  server = await h.startServer({ dir, mounts: { t: extra } });
});

after(async () => {
  await server?.stop();
  for (const d of [dir, extra]) if (d) fs.rmSync(d, { recursive: true, force: true });
});

describe("serve-web.py", () => {
  it("listens on 127.0.0.1 unless asked for the local network", () => {
    assert.match(server.origin, /^http:\/\/127\.0\.0\.1:\d+$/);
  });

  it("sends each kind of file with its type", async () => {
    const types = {
      "/": "text/html; charset=utf-8",
      "/index.html": "text/html; charset=utf-8",
      "/gongde.js": "text/javascript; charset=utf-8",
      "/gongde.wasm": "application/wasm",
      "/gongde.data": "application/octet-stream",
      "/manifest.webmanifest": "application/manifest+json",
      "/icons/icon-192.png": "image/png",
      "/t/flow.txt": "text/plain; charset=utf-8",
    };
    for (const [urlPath, type] of Object.entries(types)) {
      const reply = await get(server.origin, urlPath);
      assert.equal(reply.status, 200, urlPath);
      assert.equal(reply.headers["content-type"], type, urlPath);
    }
  });

  it("gzips for a browser that accepts it, and the body unpacks to the file", async () => {
    for (const name of ["gongde.wasm", "gongde.data", "gongde.js"]) {
      const packed = await get(server.origin, "/" + name, { "Accept-Encoding": "gzip, deflate, br" });
      assert.equal(packed.headers["content-encoding"], "gzip", name);
      assert.equal(Number(packed.headers["content-length"]), packed.body.length);
      assert.deepEqual(zlib.gunzipSync(packed.body), Buffer.from(PAGE_FILES[name]), name);
      const plain = await get(server.origin, "/" + name);
      assert.equal(plain.headers["content-encoding"], undefined, name);
      assert.deepEqual(plain.body, Buffer.from(PAGE_FILES[name]), name);
    }
    const refused = await get(server.origin, "/gongde.data", { "Accept-Encoding": "gzip;q=0, identity" });
    assert.equal(refused.headers["content-encoding"], undefined);
    const png = await get(server.origin, "/icons/icon-192.png", { "Accept-Encoding": "gzip" });
    assert.equal(png.headers["content-encoding"], undefined, "a PNG is already packed");
    // What the budgets add up: the server's own count of the bytes it sent.
    const logged = server.requests.filter((r) => r.path === "/gongde.data" && r.gzip);
    assert.ok(logged.length >= 1 && logged.every((r) => r.bytes < PAGE_FILES["gongde.data"].length));
  });

  it("asks the browser to check again every time, and answers an unchanged file with 304", async () => {
    const first = await get(server.origin, "/gongde.wasm", { "Accept-Encoding": "gzip" });
    assert.equal(first.headers["cache-control"], "no-cache");
    const again = await get(server.origin, "/gongde.wasm", { "Accept-Encoding": "gzip", "If-None-Match": first.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    const plainTag = await get(server.origin, "/gongde.wasm", { "If-None-Match": first.headers.etag });
    assert.equal(plainTag.status, 200, "a gzipped copy's tag is not the plain file's");
  });

  it("keeps CMake's files, hidden files, links out of the folder and paths above it shut", async () => {
    for (const urlPath of ["/CMakeCache.txt", "/CMakeFiles/rules.js", "/.hidden.js", "/outside/", "/outside/x.js",
      "/../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/t/../CMakeCache.txt", "/nothing.js", "/gongde.exe"]) {
      const reply = await get(server.origin, urlPath);
      assert.equal(reply.status, 404, urlPath);
      assert.doesNotMatch(reply.body.toString(), /secret|CMAKE_BUILD_TYPE|root:/, urlPath);
    }
  });

  it("says what is wrong with its options in one line", () => {
    const run = (args) => spawnSync("python3", [path.join(h.ROOT, "tools", "serve-web.py"), ...args], { encoding: "utf8" });
    const badPort = run(["--port", "70000"]);
    assert.equal(badPort.status, 2);
    assert.match(badPort.stderr, /--port must be 0 to 65535, not 70000/);
    const noDir = run(["--dir", path.join(dir, "missing")]);
    assert.equal(noDir.status, 1);
    assert.match(noDir.stderr, /no folder .*missing/);
  });
});

describe("web-stamp.py", () => {
  const stampScript = path.join(h.ROOT, "tools", "web-stamp.py");
  const sha256 = (file) => crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");

  it("names every file the worker keeps with its SHA-256, and the version changes with any of them", () => {
    execFileSync("python3", [stampScript, dir]);
    const first = h.readStamp(dir);
    assert.deepEqual(Object.keys(first.files).sort(),
      ["gongde-page.js", "gongde.data", "gongde.js", "gongde.wasm", "icons/icon-192.png", "index.html", "manifest.webmanifest"]);
    for (const [name, hash] of Object.entries(first.files)) assert.equal(hash, sha256(path.join(dir, name)), name);

    const mtime = fs.statSync(path.join(dir, "build-stamp.js")).mtimeMs;
    execFileSync("python3", [stampScript, dir]);
    assert.equal(fs.statSync(path.join(dir, "build-stamp.js")).mtimeMs, mtime, "an unchanged build leaves the stamp alone");

    fs.appendFileSync(path.join(dir, "gongde.data"), "x");
    execFileSync("python3", [stampScript, dir]);
    assert.notEqual(h.readStamp(dir).version, first.version);
  });

  it("refuses an incomplete build, naming what is missing", () => {
    const half = fs.mkdtempSync(path.join(os.tmpdir(), "gongde-stamp-test-"));
    try {
      fs.writeFileSync(path.join(half, "index.html"), "x");
      const run = spawnSync("python3", [stampScript, half], { encoding: "utf8" });
      assert.equal(run.status, 1);
      assert.match(run.stderr, /lacks gongde-page\.js, gongde\.js, gongde\.wasm, gongde\.data, manifest\.webmanifest/);
      assert.equal(fs.existsSync(path.join(half, "build-stamp.js")), false);
    } finally {
      fs.rmSync(half, { recursive: true, force: true });
    }
  });
});
