// The web build of the game (build-web/) played in headless chromium at a phone's size: the
// menu, automation scripts, the bot's floor against the native binary's, saves, touch, the
// browser's back, the page hidden in a battle, and pictures of the menu and a battle.
"use strict";

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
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

// Plays a script of the site in a new tab; resolves { code, page, log } once the game exits.
async function play(query, options = {}) {
  const { page, log } = await h.openGame(browser, server, query, options);
  const code = await h.waitForExit(page, log);
  return { code, page, log };
}

// A flow's "#! --seed 3 --floor 1 --autoplay" line as the page's "seed=3&floor=1&autoplay".
function flowQuery(file) {
  const head = fs.readFileSync(file, "utf8").split("\n").find((l) => l.startsWith("#!")) || "#!";
  const words = head.slice(2).trim().split(/\s+/).filter(Boolean);
  const parts = [];
  for (let i = 0; i < words.length; ++i) {
    const name = words[i].replace(/^--/, "");
    if (i + 1 < words.length && !words[i + 1].startsWith("--")) parts.push(name + "=" + encodeURIComponent(words[++i]));
    else parts.push(name);
  }
  return parts.join("&");
}

describe("the game starts in the page", () => {
  it("loads, passes the loading screen and reaches the main menu with no error in the console", { timeout: 180000 }, async () => {
    const { code, page, log } = await play("script=t/menu.txt&save=" + h.randomName("webtest"));
    assert.equal(code, 0, log.describe());
    assert.deepEqual(log.errors, [], log.describe());
    await page.close();
  });

  it("plays on without saving, and says so, when the browser refuses its storage", { timeout: 180000 }, async () => {
    const refuse = (p) => p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
    });
    // A player's page names no save (an explicit save=NAME that cannot open is a usage error).
    const { code, page, log } = await play("script=t/menu.txt", { beforeLoad: refuse });
    assert.equal(code, 0, log.describe());
    assert.equal(await page.$eval("#gongde-no-storage", (n) => n.textContent), "浏览器不允许保存，进度不会保留");
    assert.ok(log.warnings.some((w) => /nothing will be saved/.test(w)), log.describe());
    await page.close();
  });
});

describe("automation scripts of the repository pass in the page", () => {
  // The flows without the gallery's own wait-until lines: those the game itself plays.
  for (const flow of ["chest.txt", "menu.txt"]) {
    it(`tools/gallery.d/${flow}, with the options of its #! line, ends with exit 0`, { timeout: 240000 }, async () => {
      const query = flowQuery(path.join(h.MOUNTS.flows, flow));
      const { code, page, log } = await play(`${query}${query ? "&" : ""}script=flows/${flow}&save=${h.randomName("webtest")}`);
      assert.equal(code, 0, log.describe());
      await page.close();
    });
  }
});

describe("the bot's floor in the page is the native binary's floor", () => {
  before(() => {
    assert.ok(fs.existsSync(h.NATIVE), `no native binary at ${h.NATIVE} to compare with: make build`);
  });
  for (const [floor, seed] of [[1, 7], [5, 3]]) {
    it(`floor ${floor}, seed ${seed}: the same JSON summary line`, { timeout: 240000 }, async () => {
      const native = await h.runNative(["--headless", "--floor", String(floor), "--autoplay", "--seed", String(seed)]);
      assert.equal(native.code, 0, native.stderr);
      const expected = h.summaryLine(native.stdout.split("\n"));
      assert.ok(expected, "the native run printed its summary: " + native.stdout);

      const { code, page, log } = await play(`headless&floor=${floor}&autoplay&seed=${seed}&save=${h.randomName("webtest")}`);
      assert.equal(code, 0, log.describe());
      assert.equal(h.summaryLine(log.lines), expected, log.describe());
      await page.close();
    });
  }
});

describe("vibration", () => {
  // navigator.vibrate stood in before the game starts: each call the page makes is kept. The
  // bot plays without a touch, so the page is also told the player has touched it (the game asks
  // for no buzz before, which a browser would refuse).
  const recordVibrations = (p) => p.evaluateOnNewDocument(() => {
    window.gongdeVibrations = [];
    Object.defineProperty(Navigator.prototype, "vibrate", {
      configurable: true,
      value: (pattern) => { window.gongdeVibrations.push(pattern); return true; },
    });
    Object.defineProperty(Navigator.prototype, "userActivation", {
      configurable: true,
      get: () => ({ hasBeenActive: true, isActive: false }),
    });
  });
  // The bot's floors as the native binary plays them: every boss beaten buzzes 15 ms, the death
  // that ends a lost floor 400 ms.
  for (const [floor, seed] of [[1, 7], [10, 7]]) {
    it(`floor ${floor}, seed ${seed}: a short buzz for each boss beaten and a long one for the death`, { timeout: 240000 }, async () => {
      const native = await h.runNative(["--headless", "--floor", String(floor), "--autoplay", "--seed", String(seed)]);
      assert.equal(native.code, 0, native.stderr);
      const summary = JSON.parse(h.summaryLine(native.stdout.split("\n")));
      const expected = Array(summary.bossesBeaten).fill(15).concat(summary.result === "dead" ? [400] : []);
      assert.ok(expected.length > 0, "the floor has something to buzz for");

      const { code, page, log } = await play(`headless&floor=${floor}&autoplay&seed=${seed}&save=${h.randomName("webtest")}`,
                                             { beforeLoad: recordVibrations });
      assert.equal(code, 0, log.describe());
      assert.deepEqual(await page.evaluate(() => window.gongdeVibrations), expected, log.describe());
      await page.close();
    });
  }
});

describe("saves", () => {
  it("a setting stored in one visit is there in the next, and only in that save", { timeout: 240000 }, async () => {
    const save = h.randomName("webtest");
    const first = await play(`script=t/save-set.txt&save=${save}`);
    assert.equal(first.code, 0, first.log.describe());
    await first.page.close();

    const again = await play(`script=t/save-check.txt&save=${save}`);
    assert.equal(again.code, 0, again.log.describe());
    await again.page.close();

    // The same check on a save never written must fail: the check can tell.
    const other = await play(`script=t/save-check.txt&save=${h.randomName("webtest")}`);
    assert.equal(other.code, 1, other.log.describe());
    assert.ok(other.log.warnings.some((w) => w.includes("PlayerSound")), other.log.describe());
    await other.page.close();
  });
});

describe("touch and the browser's back", () => {
  it("a finger dragged across the battle steers the hero: the lane slides under the camera that follows", { timeout: 180000 }, async () => {
    const { page, log } = await h.openGame(browser, server, "floor=1&seed=3&save=" + h.randomName("webtest"));
    // The hero stands in the middle of the lane: the sandstone fills the band under it evenly.
    const laneBand = (png) => h.band(png, 0.86, 0.92);
    const centred = (png) => { const b = laneBand(png); return b.lane > 0.85 && Math.abs(b.laneX - 0.5) < 0.03; };
    const before = await h.waitForPicture(page, "the battle with the hero in the middle", centred, 60000);
    h.saveShot("drag-before-540x960.png", before.buffer);
    // Nothing moves the hero without a finger.
    assert.ok(centred((await h.screenshotPng(page)).png), "still in the middle without a touch");

    // Few touch events: on a software rasteriser each waits for a frame, and the rocks roll on
    // in real time meanwhile.
    // Across most of the screen's width, as a thumb would.
    const drag = async (from, to) => {
      const y = 0.7 * h.PHONE.height, w = h.PHONE.width;
      await page.touchscreen.touchStart(from * w, y);
      await page.touchscreen.touchMove(((from + to) / 2) * w, y);
      await page.touchscreen.touchMove(to * w, y);
      await page.touchscreen.touchEnd();
    };
    await drag(0.1, 0.9);
    const right = await h.waitForPicture(page, "the hero steered right (the lane to the left, grass on the right)", (png) => {
      const b = laneBand(png);
      return b.laneX < 0.42 && b.green > 0.05;
    }, 30000);
    h.saveShot("drag-right-540x960.png", right.buffer);
    const rightX = laneBand(right.png).laneX;

    // Back to a little left of the middle only: the lane's sides are where a rock the gun is not
    // facing would meet the hero before the picture is taken on a slow machine.
    await drag(0.9, 0.35);
    const back = await h.waitForPicture(page, "the hero steered back left", (png) => laneBand(png).laneX > rightX + 0.08, 30000);
    h.saveShot("drag-back-540x960.png", back.buffer);
    await page.close();
  });

  it("the browser's back asks the game's quit question, a second back closes it, and the page stays", { timeout: 180000 }, async () => {
    const { page } = await h.openGame(browser, server, "seed=3&save=" + h.randomName("webtest"));
    const url = page.url();
    // The menu stands on grass; the quit question shades the whole screen.
    const menu = (png) => h.band(png, 0.95, 1).green > 0.8;
    const shown = await h.waitForPicture(page, "the main menu", menu, 60000);
    const lit = h.band(shown.png, 0, 1).lum;

    await page.evaluate(() => history.back());
    const asked = await h.waitForPicture(page, "the quit question over the menu", (png) => h.band(png, 0, 1).lum < 0.6 * lit, 30000);
    h.saveShot("back-quit-question-540x960.png", asked.buffer);
    assert.equal(page.url(), url);

    await page.evaluate(() => history.back());
    await h.waitForPicture(page, "the menu again", (png) => menu(png) && Math.abs(h.band(png, 0, 1).lum - lit) < 0.1 * lit, 30000);
    assert.equal(page.url(), url);
    assert.equal(await page.evaluate(() => history.state && history.state.gongde), "back");
    await page.close();
  });
});

describe("the page hidden", () => {
  it("pauses the battle under its panel, which stays when the page comes back, until Escape goes on", { timeout: 180000 }, async () => {
    const { page } = await h.openGame(browser, server, "floor=1&seed=3&save=" + h.randomName("webtest"));
    const battle = await h.waitForPicture(page, "the battle", (png) => h.band(png, 0.86, 0.92).lane > 0.85, 60000);
    const lit = h.band(battle.png, 0, 1).lum;
    const setHidden = (hidden) => h.setHidden(page, hidden);
    await setHidden(true);
    const paused = await h.waitForPicture(page, "the pause panel over the dimmed battle", (png) => h.band(png, 0, 1).lum < 0.75 * lit, 30000);
    h.saveShot("hidden-paused-540x960.png", paused.buffer);

    // Nothing moves: the same picture a second apart, hidden and after coming back.
    const still = async (what) => {
      const a = await h.screenshotPng(page);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const b = await h.screenshotPng(page);
      assert.ok(a.buffer.equals(b.buffer), what);
      return b;
    };
    await still("the battle stands still while the page is hidden");
    await setHidden(false);
    const back = await still("coming back does not go on by itself");
    assert.ok(h.band(back.png, 0, 1).lum < 0.75 * lit, "the panel is still up");

    await page.keyboard.press("Escape");
    await h.waitForPicture(page, "the battle going on", (png) => h.band(png, 0, 1).lum > 0.85 * lit, 30000);
    await page.close();
  });
});

describe("pictures of the menu and of a battle show the scene", () => {
  const scenes = {
    menu: { query: "script=t/menu-shot.txt", looks: (png) => h.band(png, 0.95, 1).green > 0.8, what: "grass under the menu" },
    battle: { query: "floor=1&seed=3&script=t/battle-shot.txt", looks: (png) => h.band(png, 0.86, 0.92).lane > 0.85, what: "the lane under the hero" },
  };
  for (const [viewport, size] of [[h.PHONE, "540x960"], [h.TALL, "1080x1920"]]) {
    for (const [name, scene] of Object.entries(scenes)) {
      it(`${name} at ${size} (device pixels ${viewport.width * viewport.deviceScaleFactor}x${viewport.height * viewport.deviceScaleFactor})`, { timeout: 180000 }, async () => {
        const { code, page, log } = await play(`${scene.query}&save=${h.randomName("webtest")}`, { viewport });
        assert.equal(code, 0, log.describe());
        const { buffer, png } = await h.screenshotPng(page);
        const file = h.saveShot(`${name}-${size}.png`, buffer);
        assert.equal(png.width, viewport.width * viewport.deviceScaleFactor);
        assert.equal(png.height, viewport.height * viewport.deviceScaleFactor);
        const v = h.variety(png);
        assert.ok(v.colours >= 64, `${file}: only ${v.colours} colours`);
        assert.ok(v.topShare < 0.9, `${file}: one colour covers ${(v.topShare * 100).toFixed(0)} %`);
        assert.ok(scene.looks(png), `${file} shows ${scene.what}`);
        await page.close();
      });
    }
  }
});
