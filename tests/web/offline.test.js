// The real web build kept by its service worker: after one visit the game plays with the server
// gone, from a script's address or from the home screen's start address.
"use strict";

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let server;
let browser;

before(async () => {
  const missing = h.missingBuild();
  if (missing) throw new Error(missing);
  await h.stamp();
  server = await h.startServer();
  browser = await h.launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const workerInCharge = (page) => page.waitForFunction(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return !!(navigator.serviceWorker.controller && registration && registration.active && registration.active.state === "activated");
}, { timeout: 60000, polling: 250 });

const cacheState = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    out[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, "")).sort();
  }
  return out;
});

describe("the service worker keeps the game for offline play", () => {
  const BUILD_FILES = ["/index.html", "/gongde-page.js", "/gongde.js", "/gongde.wasm", "/gongde.data"];

  it("after one visit, with the server stopped, the page opens and reaches the menu, scripted or not", { timeout: 300000 }, async () => {
    const query = "script=t/menu.txt&save=" + h.randomName("webtest");
    const { page, log } = await h.openGame(browser, server, query);
    assert.equal(await h.waitForExit(page, log), 0, log.describe());
    await workerInCharge(page);
    const stamp = h.readStamp();
    const kept = await cacheState(page);
    assert.deepEqual(Object.keys(kept), ["gongde-" + stamp.version]);
    for (const name of Object.keys(stamp.files)) assert.ok(kept["gongde-" + stamp.version].includes(name), `${name} kept`);

    // The home screen opens the manifest's start address, ".", with no query at all.
    await server.stop();
    await page.goto(server.origin + "/", { waitUntil: "load" });
    const menu = await h.waitForPicture(page, "the main menu, offline", (png) => h.band(png, 0.95, 1).green > 0.8, 90000);
    h.saveShot("offline-menu-540x960.png", menu.buffer);

    // A script's address: one more visit online, through the worker, keeps the script too.
    server = await h.startServer({ port: server.port });
    await page.goto(server.url(query), { waitUntil: "load" });
    assert.equal(await h.waitForExit(page, log), 0, log.describe());
    await server.stop();
    const fromWorker = {};
    page.on("response", (r) => { fromWorker[new URL(r.url()).pathname] = r.fromServiceWorker(); });
    await page.reload({ waitUntil: "load" });
    assert.equal(await h.waitForExit(page, log), 0, log.describe());
    for (const name of BUILD_FILES) assert.equal(fromWorker[name], true, `${name} from the service worker`);
    await page.close();
  });
});
