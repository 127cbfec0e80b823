// What every browser test of the web build shares: the build's own server on a free loopback
// port, Debian's chromium driven headless (WebGL 2 on SwiftShader), the page's console, and the
// game's exit shown in the page's title.
"use strict";

const { spawn, execFile } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const readline = require("node:readline");
const { PNG } = require("pngjs");
const puppeteer = require("puppeteer-core");

const ROOT = path.resolve(__dirname, "../..");
const BUILD = process.env.GONGDE_WEB_BUILD || path.join(ROOT, "build-web");
const NATIVE = process.env.GONGDE_NATIVE || path.join(ROOT, "build", "gongde");
const CHROMIUM = process.env.GONGDE_CHROMIUM || "/usr/bin/chromium";
const SHOTS = path.join(BUILD, "test-shots");

// The page at a phone's size (CSS pixels, two device pixels each, touch), and a big phone's
// device pixels one to one.
const PHONE = { width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const TALL = { width: 1080, height: 1920, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// Served beside the build: the repository's automation flows and the tests' own scripts.
const MOUNTS = {
  flows: path.join(ROOT, "tools", "gallery.d"),
  t: path.join(__dirname, "scripts"),
};

function missingBuild() {
  const need = ["index.html", "gongde-page.js", "gongde.js", "gongde.wasm", "gongde.data"];
  const missing = need.filter((n) => !fs.existsSync(path.join(BUILD, n)));
  return missing.length ? `no web build in ${BUILD} (missing ${missing.join(", ")}): run make web` : null;
}

// Writes build-stamp.js for the folder, as the Makefile does after each web build.
function stamp(dir = BUILD) {
  return new Promise((resolve, reject) => {
    execFile("python3", [path.join(ROOT, "tools", "web-stamp.py"), dir], (error, stdout, stderr) => {
      if (error) reject(new Error("web-stamp.py " + dir + ": " + (stderr || error.message).trim()));
      else resolve();
    });
  });
}

function readStamp(dir = BUILD) {
  const text = fs.readFileSync(path.join(dir, "build-stamp.js"), "utf8");
  return JSON.parse(text.substring(text.indexOf("{"), text.lastIndexOf("}") + 1));
}

// Starts tools/serve-web.py on a free port of 127.0.0.1. `requests` collects its request lines
// ("GET /gongde.wasm 200 1234 gzip") as { method, path, status, bytes, gzip }.
// `port` again gives the origin of an earlier server (its service worker and caches).
async function startServer({ dir = BUILD, mounts = MOUNTS, port = 0 } = {}) {
  const args = [path.join(ROOT, "tools", "serve-web.py"), "--dir", dir, "--port", String(port)];
  for (const [name, folder] of Object.entries(mounts)) args.push("--mount", `${name}=${folder}`);
  const child = spawn("python3", args, { stdio: ["ignore", "pipe", "pipe"] });
  const requests = [];
  const errors = [];
  readline.createInterface({ input: child.stderr }).on("line", (line) => {
    const m = /^(GET|HEAD) (\S+) (\d{3}) (\d+)( gzip)?$/.exec(line);
    if (m) requests.push({ method: m[1], path: m[2], status: Number(m[3]), bytes: Number(m[4]), gzip: !!m[5] });
    else errors.push(line);
  });
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve(code ?? signal)));
  const origin = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("serve-web.py did not start in 10 s: " + errors.join(" | "))), 10000);
    readline.createInterface({ input: child.stdout }).on("line", (line) => {
      const m = /^serving .* at (http:\/\/127\.0\.0\.1:\d+)\/$/.exec(line);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    exited.then((code) => reject(new Error(`serve-web.py exited (${code}): ${errors.join(" | ")}`)));
  });
  let stopped = false;
  return {
    origin,
    port: Number(new URL(origin).port),
    requests,
    errors,
    url: (query = "") => `${origin}/${query ? "index.html?" + query : ""}`,
    async stop() {
      if (stopped) return;
      stopped = true;
      child.kill("SIGTERM");
      const timer = setTimeout(() => child.kill("SIGKILL"), 5000);
      await exited;
      clearTimeout(timer);
    },
  };
}

// A headless chromium with a profile of its own, talking to nothing but this machine; `extra`
// adds switches (the sound tests let the page play without a touch).
async function launchBrowser({ extra = [] } = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "gongde-chromium-"));
  const args = [
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--disable-quic",
    "--disable-domain-reliability",
    "--no-pings",
    // Names never resolve: the only server these tests talk to is on 127.0.0.1.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
    ...extra,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir,
    args,
    defaultViewport: null,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// The page's console as the test saw it: stdout of the game is console.log, stderr console.warn.
class PageLog {
  constructor(page) {
    this.lines = [];
    this.warnings = [];
    this.errors = [];
    page.on("console", (message) => {
      const text = message.text();
      const type = message.type();
      if (type === "error") this.errors.push(text);
      else if (type === "warn" || type === "warning") this.warnings.push(text);
      else this.lines.push(text);
    });
    page.on("pageerror", (error) => this.errors.push("uncaught: " + String(error && error.message ? error.message : error)));
  }
  describe() {
    return ["stdout:", ...this.lines.slice(-20), "stderr:", ...this.warnings.slice(-20), "errors:", ...this.errors].join("\n  ");
  }
}

// Opens the game with `query` in a new tab of `browser`; `beforeLoad(page)` runs before it loads.
async function openGame(browser, server, query, { viewport = PHONE, beforeLoad = null } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = new PageLog(page);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(server.url(query), { waitUntil: "load", timeout: 60000 });
  return { page, log };
}

// Waits for the title "gongde exit N" and returns N.
async function waitForExit(page, log, timeoutMs = 120000) {
  try {
    await page.waitForFunction(() => /^gongde exit -?\d+$/.test(document.title), { timeout: timeoutMs, polling: 100 });
  } catch (error) {
    throw new Error(`no "gongde exit N" in the title after ${timeoutMs / 1000} s (title "${await page.title()}")\n  ${log.describe()}`);
  }
  return Number((await page.title()).replace("gongde exit ", ""));
}

// Runs the native game with `args` and a fresh save of its own; resolves { code, stdout, stderr }.
function runNative(args, { timeoutMs = 120000 } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gongde-native-"));
  return new Promise((resolve) => {
    execFile(NATIVE, [...args, "--save", path.join(dir, "save.sqlite")], { timeout: timeoutMs, maxBuffer: 16 << 20 },
      (error, stdout, stderr) => {
        fs.rmSync(dir, { recursive: true, force: true });
        resolve({ code: error ? (typeof error.code === "number" ? error.code : -1) : 0, stdout, stderr });
      });
  });
}

// The autoplay bot's one JSON line among the game's stdout lines, or null.
function summaryLine(lines) {
  return lines.find((l) => /^\{.*"floor":\d+.*"gameSeconds":/.test(l.trim()))?.trim() ?? null;
}

function decodePng(buffer) {
  return PNG.sync.read(Buffer.from(buffer));
}

// How varied a picture is: the share of its most common colour (in steps of 16 a channel) and
// the number of such colours.
function variety(png) {
  const counts = new Map();
  const { data } = png;
  for (let i = 0; i < data.length; i += 4) {
    const key = ((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const pixels = data.length / 4;
  return { colours: counts.size, topShare: Math.max(...counts.values()) / pixels };
}

// Colour figures of a horizontal band of a picture, from `top` to `bottom` (shares of its
// height): mean luminance, the share of grass green (the menu's ground), and the share and
// mean x (a share of the width) of the battle lane's sandstone. Told apart by hue, not
// brightness, so that they hold under the shade of a panel over the scene.
function band(png, top, bottom) {
  let n = 0, lum = 0, green = 0, lane = 0, laneX = 0;
  for (let y = Math.floor(png.height * top); y < Math.min(png.height, Math.ceil(png.height * bottom)); y += 2) {
    for (let x = 0; x < png.width; x += 2) {
      const i = (y * png.width + x) * 4;
      const r = png.data[i], g = png.data[i + 1], b = png.data[i + 2];
      n += 1;
      lum += 0.2126 * r + 0.7152 * g + 0.0722 * b;
      if (g > r * 1.15 && g > b) green += 1;
      const warmth = r > 0 ? (r - b) / r : 0;
      if (r >= 40 && r > g && g > b && warmth > 0.12 && warmth < 0.45) {
        lane += 1;
        laneX += x / png.width;
      }
    }
  }
  return { lum: lum / n, green: green / n, lane: lane / n, laneX: lane ? laneX / lane : NaN };
}

async function screenshotPng(page) {
  const buffer = await page.screenshot({ type: "png" });
  return { buffer, png: decodePng(buffer) };
}

// Takes screenshots until `test(png)` holds; returns that one. The game runs in real time here,
// so a moment is found by what the screen shows, not by a clock.
async function waitForPicture(page, what, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    const shot = await screenshotPng(page);
    if (test(shot.png)) return shot;
    last = shot;
    if (Date.now() > end) {
      const file = saveShot("failed-" + what.replace(/[^a-z0-9]+/gi, "-") + ".png", last.buffer);
      throw new Error(`the screen never showed ${what} in ${timeoutMs / 1000} s (last picture: ${file})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

function saveShot(name, buffer) {
  fs.mkdirSync(SHOTS, { recursive: true });
  const file = path.join(SHOTS, name);
  fs.writeFileSync(file, buffer);
  return file;
}

// Tells the page it was hidden (true) or is shown again, as a phone's browser does when the
// player switches apps; headless chromium is never hidden of itself.
function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

function randomName(prefix) {
  return prefix + "-" + Date.now().toString(36) + "-" + Math.random().toString(36).slice(2, 8);
}

module.exports = {
  ROOT, BUILD, NATIVE, SHOTS, PHONE, TALL, MOUNTS,
  missingBuild, stamp, readStamp, startServer, launchBrowser, openGame, waitForExit, runNative,
  summaryLine, decodePng, variety, band, screenshotPng, waitForPicture, saveShot, setHidden, randomName, PageLog,
};
