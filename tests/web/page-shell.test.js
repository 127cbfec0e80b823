// The page around the game, with a stand-in for the game's runtime (tests/web/stub/gongde.js):
// the address's options, outside input, the browser's back, adding to the home screen, storage
// the browser refuses, and the service worker's offline copy across builds.
"use strict";

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { PNG } = require("pngjs");
const h = require("./harness");

// A build folder holding the page's real files and the stand-in runtime.
function stubBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gongde-stub-build-"));
  fs.cpSync(path.join(h.ROOT, "web"), dir, { recursive: true });
  fs.copyFileSync(path.join(__dirname, "stub", "gongde.js"), path.join(dir, "gongde.js"));
  fs.writeFileSync(path.join(dir, "gongde.wasm"), crypto.randomBytes(200000));
  fs.writeFileSync(path.join(dir, "gongde.data"), crypto.randomBytes(100000));
  // Plain squares where the game's painted icons are not there yet.
  fs.mkdirSync(path.join(dir, "icons"), { recursive: true });
  for (const size of [180, 192, 512]) {
    const file = path.join(dir, "icons", `icon-${size}.png`);
    if (fs.existsSync(file)) continue;
    const png = new PNG({ width: size, height: size });
    for (let i = 0; i < png.data.length; i += 4) png.data.set([0xc8, 0x37, 0x2d, 0xff], i);
    fs.writeFileSync(file, PNG.sync.write(png));
  }
  return dir;
}

// Chromium finds the page installable (manifest, icons, worker) and offers its own prompt,
// which a headless browser would show forever: these pages never get one.
const noBrowserPrompt = (page) => page.evaluateOnNewDocument(() => {
  window.addEventListener("beforeinstallprompt", (event) => { if (event.isTrusted) event.stopImmediatePropagation(); }, true);
});

const started = (page) => page.waitForFunction(() => Module.stub && Module.stub.args !== null, { timeout: 30000 });
const stubState = (page) => page.evaluate(() => Module.stub);

let dir;
let server;
let browser;

before(async () => {
  dir = stubBuild();
  await h.stamp(dir);
  server = await h.startServer({ dir });
  browser = await h.launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

describe("the address's options reach the game", () => {
  it("turns ?floor=1&autoplay&seed=7 into --floor 1 --autoplay --seed 7", async () => {
    const { page } = await h.openGame(browser, server, "floor=1&autoplay&seed=7");
    await started(page);
    assert.deepEqual((await stubState(page)).args, ["--floor", "1", "--autoplay", "--seed", "7"]);
    await page.close();
  });

  it("passes headless and save=NAME through", async () => {
    const { page } = await h.openGame(browser, server, "headless&save=webtest-a");
    await started(page);
    assert.deepEqual((await stubState(page)).args, ["--headless", "--save", "webtest-a"]);
    await page.close();
  });

  it("fetches script=NAME from the site into the page's files", async () => {
    const { page } = await h.openGame(browser, server, "script=t/menu.txt");
    await started(page);
    const state = await stubState(page);
    assert.deepEqual(state.args, ["--script", "/scripts/t/menu.txt"]);
    assert.equal(state.files["/scripts/t/menu.txt"], fs.readFileSync(path.join(__dirname, "scripts", "menu.txt"), "utf8"));
    await page.close();
  });
});

describe("outside input stops with one message naming it", () => {
  it("a script that is not there: exit 2, the name and the HTTP status, the game not started", async () => {
    const { page, log } = await h.openGame(browser, server, "script=t/no-such-script.txt");
    assert.equal(await h.waitForExit(page, log, 30000), 2);
    const named = log.errors.filter((e) => e.includes("t/no-such-script.txt"));
    assert.equal(named.length, 1, log.describe());
    assert.match(named[0], /404/);
    assert.equal((await stubState(page)).args, null);
    await page.close();
  });

  it("a script on another site: refused without asking that site", async () => {
    const { page, log } = await h.openGame(browser, server, "script=" + encodeURIComponent("http://elsewhere.invalid/x.txt"));
    assert.equal(await h.waitForExit(page, log, 30000), 2);
    assert.ok(log.errors.some((e) => e.includes("http://elsewhere.invalid/x.txt") && e.includes("not on this site")), log.describe());
    assert.equal((await stubState(page)).args, null);
    await page.close();
  });
});

describe("the browser's back is the game's Back key", () => {
  it("each back presses Back once and the page stays", async () => {
    const { page } = await h.openGame(browser, server, "seed=1");
    await started(page);
    const url = page.url();
    const length = await page.evaluate(() => history.length);
    for (let n = 1; n <= 3; ++n) {
      await page.evaluate(() => history.back());
      await page.waitForFunction((want) => Module.stub.backs === want, { timeout: 5000 }, n);
      await page.waitForFunction(() => history.state && history.state.gongde === "back", { timeout: 5000 });
    }
    assert.equal(page.url(), url);
    assert.equal(await page.evaluate(() => history.length), length, "no entry piles up behind the page");
    await page.close();
  });

  it("a reload does not stack another entry", async () => {
    const { page } = await h.openGame(browser, server, "seed=2");
    await started(page);
    const length = await page.evaluate(() => history.length);
    await page.reload({ waitUntil: "load" });
    await started(page);
    assert.equal(await page.evaluate(() => history.length), length);
    await page.close();
  });

  it("back closes the home-screen help before it reaches the game", async () => {
    const { page } = await h.openGame(browser, server, "seed=3", { beforeLoad: noBrowserPrompt });
    await started(page);
    await page.evaluate(() => { window.gongdeInstall(); });
    await page.waitForSelector("#gongde-install-help", { timeout: 5000 });
    await page.evaluate(() => history.back());
    await page.waitForSelector("#gongde-install-help", { hidden: true, timeout: 5000 });
    assert.equal((await stubState(page)).backs, 0);
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => Module.stub.backs === 1, { timeout: 5000 });
    await page.close();
  });
});

describe("adding to the home screen: window.gongdeInstall()", () => {
  it("without the browser's prompt answers unavailable and explains it in Chinese, readable and closable", async () => {
    const { page } = await h.openGame(browser, server, "seed=4", { beforeLoad: noBrowserPrompt });
    await started(page);
    assert.equal(await page.evaluate(() => window.gongdeInstall()), "unavailable");
    const help = await page.$eval("#gongde-install-help .gongde-card", (card) => {
      const box = card.getBoundingClientRect();
      const p = card.querySelector("p");
      return { text: card.innerText, fontPx: parseFloat(getComputedStyle(p).fontSize), box: [box.left, box.top, box.right, box.bottom] };
    });
    for (const words of ["Safari", "分享", "添加到主屏幕", "浏览器菜单", "安装应用", "知道了"]) {
      assert.ok(help.text.includes(words), `the help says ${words}: ${help.text}`);
    }
    assert.ok(help.fontPx >= 16, `text of ${help.fontPx}px on a 540px-wide phone`);
    const [left, top, right, bottom] = help.box;
    assert.ok(left >= 0 && top >= 0 && right <= h.PHONE.width && bottom <= h.PHONE.height, `card inside the screen: ${help.box}`);
    await page.tap("#gongde-install-help button");
    await page.waitForSelector("#gongde-install-help", { hidden: true, timeout: 5000 });
    await page.close();
  });

  it("keeps the browser's prompt for the game's button and reports the player's choice once", async () => {
    const { page } = await h.openGame(browser, server, "seed=5", { beforeLoad: noBrowserPrompt });
    await started(page);
    const offer = (outcome) => page.evaluate((outcome) => {
      const event = new Event("beforeinstallprompt", { cancelable: true });
      event.prompt = () => { window.promptsShown = (window.promptsShown || 0) + 1; return Promise.resolve(); };
      event.userChoice = Promise.resolve({ outcome, platform: "web" });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    }, outcome);
    assert.equal(await offer("accepted"), true, "the browser's own banner is held back");
    assert.equal(await page.evaluate(() => window.gongdeInstall()), "accepted");
    assert.equal(await offer("dismissed"), true);
    assert.equal(await page.evaluate(() => window.gongdeInstall()), "dismissed");
    assert.equal(await page.evaluate(() => window.promptsShown), 2);
    // Each prompt shows once: with none left, the help instead.
    assert.equal(await page.evaluate(() => window.gongdeInstall()), "unavailable");
    assert.equal(await page.evaluate(() => window.promptsShown), 2);
    await page.close();
  });

  it("started from the home screen answers installed, without help or prompt", async () => {
    const { page } = await h.openGame(browser, server, "seed=6", {
      beforeLoad: (p) => p.evaluateOnNewDocument(() => Object.defineProperty(navigator, "standalone", { value: true })),
    });
    await started(page);
    assert.equal(await page.evaluate(() => window.gongdeInstall()), "installed");
    assert.equal(await page.$("#gongde-install-help"), null);
    await page.close();
  });

  it("in the manifest's fullscreen display mode answers installed", async () => {
    // Chromium cannot be told to emulate a display mode: the page is shown what a browser
    // started from the home screen would answer.
    const asInstalled = (p) => p.evaluateOnNewDocument(() => {
      const real = window.matchMedia.bind(window);
      window.matchMedia = (query) => (query.replace(/\s/g, "") === "(display-mode:fullscreen)"
        ? { matches: true, media: query, addEventListener() {}, removeEventListener() {} } : real(query));
    });
    const { page } = await h.openGame(browser, server, "seed=7", {
      beforeLoad: async (p) => { await noBrowserPrompt(p); await asInstalled(p); },
    });
    await started(page);
    assert.equal(await page.evaluate(() => window.gongdeInstall()), "installed");
    assert.equal(await page.$("#gongde-install-help"), null);
    await page.close();
  });
});

describe("storage the browser refuses", () => {
  const refusing = {
    "throws on reading localStorage (blocked site data)": () =>
      Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } }),
    "throws on writing (a full or private store)": () => {
      Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
    },
  };
  for (const [how, refuse] of Object.entries(refusing)) {
    it(`a browser that ${how}: a notice in Chinese, and the game starts all the same`, async () => {
      const { page } = await h.openGame(browser, server, "seed=8", { beforeLoad: (p) => p.evaluateOnNewDocument(refuse) });
      await started(page);
      const text = await page.$eval("#gongde-no-storage", (n) => n.textContent);
      assert.equal(text, "浏览器不允许保存，进度不会保留");
      await page.close();
    });
  }

  it("working storage: no notice", async () => {
    const { page } = await h.openGame(browser, server, "seed=9");
    await started(page);
    assert.equal(await page.$("#gongde-no-storage"), null);
    await page.close();
  });
});

describe("offline play across builds", () => {
  // Each case has its own server, so its own origin: a worker and caches of its own.
  let site;
  let siteServer;
  before(async () => {
    site = stubBuild();
    await h.stamp(site);
  });
  after(async () => {
    await siteServer?.stop();
    if (site) fs.rmSync(site, { recursive: true, force: true });
  });

  const sha256 = (file) => crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");
  const cacheState = (page) => page.evaluate(async () => {
    const names = await caches.keys();
    const out = {};
    for (const name of names) {
      const cache = await caches.open(name);
      out[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, "")).sort();
    }
    return out;
  });
  const cachedHash = (page, name) => page.evaluate(async (name) => {
    const reply = await fetch(name);
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", await reply.arrayBuffer()));
    return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
  }, name);
  const controlled = (page) => page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(navigator.serviceWorker.controller && registration && registration.active && registration.active.state === "activated");
  }, { timeout: 30000, polling: 200 });

  it("keeps every file of the build, checked, in one cache named by the build", async () => {
    siteServer = await h.startServer({ dir: site });
    const { page, log } = await h.openGame(browser, siteServer, "seed=10");
    await started(page);
    await controlled(page);
    const stampNow = h.readStamp(site);
    assert.deepEqual(await cacheState(page), { ["gongde-" + stampNow.version]: Object.keys(stampNow.files).sort() });
    assert.deepEqual(log.warnings, []);
    await page.close();
  });

  it("chromium finds the page installable and the page keeps the browser's prompt for the game's button", async () => {
    const { page } = await h.openGame(browser, siteServer, "seed=10");
    await started(page);
    await page.waitForFunction(() => gongdeInstallPrompt !== null, { timeout: 30000, polling: 200 });
    assert.equal(await page.evaluate(() => gongdeInstallPrompt.defaultPrevented), true, "no browser banner of its own");
    await page.close();
  });

  it("with the server stopped the page loads and starts from the cache", async () => {
    await siteServer.stop();
    const page = await browser.newPage();
    const replies = {};
    page.on("response", (r) => { replies[new URL(r.url()).pathname] = r.fromServiceWorker(); });
    await page.goto(siteServer.url("seed=11"), { waitUntil: "load" });
    await started(page);
    for (const name of ["/index.html", "/gongde-page.js", "/gongde.js", "/gongde.wasm", "/gongde.data"]) {
      assert.equal(replies[name], true, `${name} from the service worker`);
    }
    await page.close();
  });

  it("a new build: the old one keeps serving until the player takes the update, then only the new one is kept", async () => {
    // The same origin again: a server on the port the worker was registered for.
    siteServer = await h.startServer({ dir: site, port: siteServer.port });
    const first = h.readStamp(site);
    const { page } = await h.openGame(browser, siteServer, "seed=12");
    await started(page);
    await controlled(page);

    fs.writeFileSync(path.join(site, "gongde.wasm"), crypto.randomBytes(200000));
    await h.stamp(site);
    const second = h.readStamp(site);
    assert.notEqual(second.version, first.version);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForSelector("#gongde-update", { timeout: 30000 });
    // Waiting: both caches, and this page still gets the build it started with.
    assert.deepEqual(Object.keys(await cacheState(page)).sort(), ["gongde-" + first.version, "gongde-" + second.version].sort());
    assert.equal(await cachedHash(page, "gongde.wasm"), first.files["gongde.wasm"]);

    await page.tap("#gongde-update");
    await page.waitForNavigation({ waitUntil: "load", timeout: 30000 });
    await started(page);
    await controlled(page);
    assert.deepEqual(Object.keys(await cacheState(page)), ["gongde-" + second.version]);
    assert.equal(await cachedHash(page, "gongde.wasm"), sha256(path.join(site, "gongde.wasm")));
    await page.close();
  });

  it("a build caught half-copied (files not matching the stamp) is refused and the last good one stays", async () => {
    const good = h.readStamp(site);
    const { page } = await h.openGame(browser, siteServer, "seed=13");
    await started(page);
    await controlled(page);

    const wasm = path.join(site, "gongde.wasm");
    const kept = fs.readFileSync(wasm);
    fs.writeFileSync(wasm, crypto.randomBytes(200000));
    await h.stamp(site);
    fs.writeFileSync(wasm, kept); // the stamp of the new build arrived, its binary not yet
    const outcome = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      const worker = registration.installing;
      if (worker) await new Promise((resolve) => {
        if (worker.state === "redundant" || worker.state === "installed") resolve();
        worker.addEventListener("statechange", () => { if (worker.state === "redundant" || worker.state === "installed") resolve(); });
      });
      return { installing: !!registration.installing, waiting: !!registration.waiting, state: worker && worker.state };
    });
    assert.deepEqual(outcome, { installing: false, waiting: false, state: "redundant" });
    assert.deepEqual(Object.keys(await cacheState(page)), ["gongde-" + good.version]);
    assert.equal(await cachedHash(page, "gongde.wasm"), good.files["gongde.wasm"]);
    assert.equal(await page.$("#gongde-update"), null);
    await page.close();
  });
});
