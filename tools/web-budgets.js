#!/usr/bin/env node
// The web build's budgets, measured in headless chromium (WebGL 2 on SwiftShader) against the
// build in build-web/ (GONGDE_WEB_BUILD) and the native binary build/gongde (GONGDE_NATIVE):
//
//   download        everything a first visit fetches, the worker's copies included, as sent
//                   (gzip)                                                        <= 8 MB
//   first frame     from navigation to the first frame of the loading screen shown   <= 2 s
//   headless speed  an autoplay floor in the page against the native binary, game seconds
//                   per wall second, the two run back to back on one seed         >= 0.5
//   memory          the page's JavaScript heap plus the game's wasm memory, at its peak
//                   over a battle drawn at a phone's size                          <= 256 MB
//
// Prints a table and exits 1 when a budget is missed (2 when it could not measure). Run by
// `make bench-web`; `node tools/web-budgets.js --help` says the same.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { performance } = require("node:perf_hooks");
const h = require(path.join(__dirname, "..", "tests", "web", "harness.js"));

const MB = 1024 * 1024;
const BUDGETS = { downloadBytes: 8 * MB, firstFrameMs: 2000, speedRatio: 0.5, memoryBytes: 256 * MB };
const SPEED_RUNS = [{ floor: 1, seed: 7 }, { floor: 10, seed: 7 }];
// Native and page in turn, this many times each, the best of each kept: the machine may be
// shared, and a busy moment slows one run, never speeds it up.
const SPEED_ROUNDS = 3;
const MEMORY_SECONDS = 20;

// Installed in every page before its own scripts: when the first WebGL draw call happens and
// when the frame holding it has been shown (the next animation frame), and the game's wasm
// memory once it is instantiated.
function probe() {
  const probeState = (window.gongdeProbe = { firstDraw: 0, firstFrame: 0, memory: null });
  const names = ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced", "drawRangeElements"];
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    for (const name of names) {
      const real = proto[name];
      if (typeof real !== "function") continue;
      proto[name] = function (...args) {
        if (!probeState.firstDraw) {
          probeState.firstDraw = performance.now();
          requestAnimationFrame(() => { probeState.firstFrame = performance.now(); });
        }
        return real.apply(this, args);
      };
    }
  }
  const keep = (result, imports) => {
    const instance = result instanceof WebAssembly.Instance ? result : result && result.instance;
    const candidates = [...Object.values((instance && instance.exports) || {})];
    for (const group of Object.values(imports || {})) candidates.push(...Object.values(group || {}));
    probeState.memory = candidates.find((v) => v instanceof WebAssembly.Memory) || probeState.memory;
    return result;
  };
  const streaming = WebAssembly.instantiateStreaming;
  if (streaming) WebAssembly.instantiateStreaming = function (source, imports) { return streaming.call(this, source, imports).then((r) => keep(r, imports)); };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (source, imports) { return instantiate.call(this, source, imports).then((r) => keep(r, imports)); };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const mb = (bytes) => (bytes / MB).toFixed(2) + " MB";

async function workerInCharge(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(navigator.serviceWorker.controller && registration && registration.active && registration.active.state === "activated");
  }, { timeout: 90000, polling: 250 });
}

// A first visit as a player makes it, with a fresh profile: the page, the menu, the worker's
// copies. Returns the bytes sent and the first frame's times.
async function firstVisit(server) {
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(h.PHONE);
    await page.evaluateOnNewDocument(probe);
    const before = server.requests.length;
    await page.goto(server.url("save=" + h.randomName("budget")), { waitUntil: "load", timeout: 60000 });
    await h.waitForPicture(page, "the main menu", (png) => h.band(png, 0.95, 1).green > 0.8, 90000);
    await workerInCharge(page);
    await sleep(1000); // the manifest's icons, fetched by the browser on its own time
    const times = await page.evaluate(timeline);
    const sent = server.requests.slice(before);
    const byPath = {};
    for (const r of sent) byPath[r.path] = (byPath[r.path] || 0) + r.bytes;
    const bytes = sent.reduce((s, r) => s + r.bytes, 0);
    // Again, now from the worker's copies, as a player's later visits are.
    await page.goto(server.url("save=" + h.randomName("budget")), { waitUntil: "load", timeout: 60000 });
    await page.waitForFunction(() => window.gongdeProbe.firstFrame > 0, { timeout: 60000, polling: 50 });
    const again = await page.evaluate(timeline);
    return { bytes, requests: sent.length, byPath, times, again };
  } finally {
    await browser.close();
  }
}

// When the page's parts arrived and the game started and drew, in ms since navigation.
function timeline() {
  const ended = (name) => {
    const entry = performance.getEntriesByType("resource").find((e) => new URL(e.name).pathname.endsWith("/" + name));
    return entry ? entry.responseEnd : 0;
  };
  return {
    js: ended("gongde.js"), wasm: ended("gongde.wasm"), data: ended("gongde.data"),
    main: window.gongdeRunStart || 0, draw: window.gongdeProbe.firstDraw, frame: window.gongdeProbe.firstFrame,
  };
}

const describeTimeline = (t) => ["js", "wasm", "data", "main", "draw", "frame"]
  .map((k) => `${{ js: "gongde.js", wasm: "gongde.wasm", data: "gongde.data", main: "callMain", draw: "first draw call", frame: "first frame shown" }[k]} ${(t[k] / 1000).toFixed(2)} s`).join(", ");

async function nativeRun(args) {
  const start = performance.now();
  const native = await h.runNative(args);
  const ms = performance.now() - start;
  if (native.code !== 0) throw new Error(`native ${args.join(" ")} exited ${native.code}: ${native.stderr}`);
  const line = h.summaryLine(native.stdout.split("\n"));
  if (!line) throw new Error(`native ${args.join(" ")} printed no summary: ${native.stdout}`);
  return { ms, line, gameSeconds: JSON.parse(line).gameSeconds };
}

// The game's run in the page, from callMain to its exit (the page's download and compile are
// the first-frame figure's business).
async function pageRun(server, browser, floor, seed) {
  const { page, log } = await h.openGame(browser, server, `headless&floor=${floor}&autoplay&seed=${seed}&save=${h.randomName("budget")}`);
  const code = await h.waitForExit(page, log, 300000);
  const run = await page.evaluate(() => window.gongdeRun);
  await page.close();
  const line = h.summaryLine(log.lines);
  if (code !== 0 || !line || !run) throw new Error(`the page's floor ${floor} exited ${code} without its summary:\n  ${log.describe()}`);
  return { ms: run.milliseconds, line, gameSeconds: JSON.parse(line).gameSeconds };
}

async function speed(server, browser, { floor, seed }) {
  const args = ["--headless", "--floor", String(floor), "--autoplay", "--seed", String(seed)];
  let native = null, inPage = null;
  for (let round = 0; round < SPEED_ROUNDS; ++round) {
    const n = await nativeRun(args);
    const p = await pageRun(server, browser, floor, seed);
    if (!native || n.ms < native.ms) native = n;
    if (!inPage || p.ms < inPage.ms) inPage = p;
  }
  const nativeRate = native.gameSeconds / (native.ms / 1000);
  const pageRate = inPage.gameSeconds / (inPage.ms / 1000);
  return { floor, seed, nativeRate, pageRate, ratio: pageRate / nativeRate, same: native.line === inPage.line, gameSeconds: inPage.gameSeconds };
}

function rendererRss(browser) {
  // The largest renderer of this browser is the game's tab.
  const root = browser.process()?.pid;
  if (!root) return 0;
  const children = (pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim().split(/\s+/).filter(Boolean).map(Number);
    } catch {
      return [];
    }
  };
  let best = 0;
  const walk = (pid) => {
    for (const child of children(pid)) {
      try {
        const cmd = fs.readFileSync(`/proc/${child}/cmdline`, "utf8");
        if (cmd.includes("--type=renderer")) {
          const rss = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${child}/status`, "utf8"));
          if (rss) best = Math.max(best, Number(rss[1]) * 1024);
        }
      } catch {
        continue;
      }
      walk(child);
    }
  };
  walk(root);
  return best;
}

// A battle drawn at a phone's size, the bot playing the last floor; sampled once a second.
async function memory(server, browser) {
  const page = await browser.newPage();
  await page.setViewport(h.PHONE);
  await page.evaluateOnNewDocument(probe);
  await page.goto(server.url(`floor=10&autoplay&seed=7&save=${h.randomName("budget")}`), { waitUntil: "load", timeout: 60000 });
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  let peak = { total: 0 }, peakRss = 0;
  for (let s = 0; s < MEMORY_SECONDS; ++s) {
    await sleep(1000);
    const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
    const wasm = await page.evaluate(() => (window.gongdeProbe.memory ? window.gongdeProbe.memory.buffer.byteLength : 0));
    const total = metrics.JSHeapTotalSize + wasm;
    if (total > peak.total) peak = { total, heap: metrics.JSHeapTotalSize, wasm };
    peakRss = Math.max(peakRss, rendererRss(browser));
  }
  const title = await page.title();
  await page.close();
  return { ...peak, rss: peakRss, title };
}

function table(rows) {
  const head = ["budget", "limit", "measured", "verdict"];
  const widths = head.map((_, i) => Math.max(head[i].length, ...rows.map((r) => String(r[i]).length)));
  const line = (cells) => "| " + cells.map((c, i) => String(c).padEnd(widths[i])).join(" | ") + " |";
  return [line(head), "|" + widths.map((w) => "-".repeat(w + 2)).join("|") + "|", ...rows.map(line)].join("\n");
}

async function main() {
  if (process.argv.includes("--help")) {
    const text = fs.readFileSync(__filename, "utf8").split("\n").slice(1, 16).map((l) => l.replace(/^\/\/ ?/, ""));
    console.log(text.join("\n"));
    return 0;
  }
  const missing = h.missingBuild();
  if (missing) {
    console.error("web-budgets: " + missing);
    return 2;
  }
  if (!fs.existsSync(h.NATIVE)) {
    console.error(`web-budgets: no native binary at ${h.NATIVE} to compare the speed with: make build`);
    return 2;
  }
  await h.stamp();
  const server = await h.startServer();
  const rows = [];
  let missed = 0;
  const verdict = (ok) => { if (!ok) missed += 1; return ok ? "met" : "MISSED"; };
  try {
    const visit = await firstVisit(server);
    rows.push(["download, first visit (gzip as sent)", "<= " + mb(BUDGETS.downloadBytes),
      `${mb(visit.bytes)} in ${visit.requests} responses`, verdict(visit.bytes <= BUDGETS.downloadBytes)]);
    const frame = visit.times.frame;
    rows.push(["first frame of the loading screen", "<= " + BUDGETS.firstFrameMs / 1000 + " s",
      frame ? `${(frame / 1000).toFixed(2)} s (first draw call ${(visit.times.draw / 1000).toFixed(2)} s)` : "never drawn",
      verdict(frame > 0 && frame <= BUDGETS.firstFrameMs)]);

    const browser = await h.launchBrowser();
    try {
      for (const run of SPEED_RUNS) {
        const r = await speed(server, browser, run);
        rows.push([`headless autoplay floor ${r.floor} (seed ${r.seed}), page / native`, ">= " + BUDGETS.speedRatio,
          `${r.ratio.toFixed(2)} (page ${Math.round(r.pageRate)} x, native ${Math.round(r.nativeRate)} x, ${r.gameSeconds} game s${r.same ? "" : ", summaries differ"})`,
          verdict(r.ratio >= BUDGETS.speedRatio)]);
      }
      const m = await memory(server, browser);
      rows.push(["page memory at its peak (JS heap + wasm)", "<= " + mb(BUDGETS.memoryBytes),
        `${mb(m.total)} (heap ${mb(m.heap)}, wasm ${mb(m.wasm)}; renderer RSS ${mb(m.rss)})`,
        verdict(m.wasm > 0 && m.total <= BUDGETS.memoryBytes)]);
    } finally {
      await browser.close();
    }
    console.log(table(rows));
    console.log("\nfirst visit: " + describeTimeline(visit.times));
    console.log("a later visit, from the service worker: " + describeTimeline(visit.again));
    console.log("\ndownload by file: " + Object.entries(visit.byPath).sort((a, b) => b[1] - a[1])
      .map(([p, b]) => `${p} ${(b / 1024).toFixed(0)} KiB`).join(", "));
  } finally {
    await server.stop();
  }
  console.log(missed ? `\n${missed} budget${missed > 1 ? "s" : ""} missed` : "\nevery budget met");
  return missed ? 1 : 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error("web-budgets: " + (error && error.stack ? error.stack : error));
  process.exit(2);
});
