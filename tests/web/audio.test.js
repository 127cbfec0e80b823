// The page's background tunes as the browser is handed them: a queue of a few short buffers at
// the audio's own rate, filled from the tune's own samples in order and round its loop point,
// each scheduled on the Web Audio clock where the one before ends; the battle's tune taking over from the menu's, a
// pause and a hidden page. The page plays without a touch here (chromium's autoplay switch) and
// records, before its own scripts run, every buffer handed to OpenAL, every fill of a tune's
// buffer (where in the wasm memory and from which of the tune's frames it read) and every tune
// buffer started.
"use strict";

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

// The tunes are made at 22,050 Hz; the page plays them at the audio's rate.
const TUNE_RATE = 22050;
// A tune buffer's length in the audio's frames.
const QUEUE_FRAMES = 16384;
// The menu's tune: 32 bars of four beats at 72 a minute, 128 * 60 / 72 s at 22,050 Hz.
const MENU_TUNE_FRAMES = 2352000;
// The battle's: 96 bars of four beats at 126 a minute.
const BATTLE_TUNE_FRAMES = 4032000;
// What the queue may hold at most: four buffers of 16,384 frames of 32-bit floats, 256 KiB. The
// menu's tune whole is 9.4 MB of them at its own rate, the battle's 16.1 MB.
const QUEUE_BYTES = 4 * QUEUE_FRAMES * 4;
// The most the page's OpenAL buffers may hold: the queue, and the effects played so far, which
// stay whole (their 16-bit samples as floats).
const held = (r) => QUEUE_BYTES + 2 * r.effectBytes;
// A small page: the tests listen, and drawing a phone's screen on the CPU would slow the game.
const SMALL = { width: 180, height: 320, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

let server;
let browser;

before(async () => {
  const missing = h.missingBuild();
  if (missing) throw new Error(missing);
  await h.stamp();
  server = await h.startServer();
  browser = await h.launchBrowser({ extra: ["--autoplay-policy=no-user-gesture-required"] });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// Installed in the page before its scripts: window.gongdeSound holds what was recorded.
// keepSamples: room for that many tune samples, appended as their buffers start. A tune's buffer
// is one of the queue's length at the audio's rate.
function recordSound(keepSamples, queueFrames) {
  const rec = (window.gongdeSound = { uploads: [], made: [], tunes: [], stops: 0, memory: null, samples: new Float32Array(keepSamples), kept: 0 });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when, offset) {
    const buffer = this.buffer;
    if (buffer && buffer.sampleRate === this.context.sampleRate && buffer.length === queueFrames) {
      const node = { when, offset: offset || 0, frames: buffer.length, rate: buffer.sampleRate, now: this.context.currentTime, from: rec.kept, buffer };
      rec.tunes.push(node);
      rec.context = this.context;
      this._gongdeTune = true;
      const data = buffer.getChannelData(0);
      const room = Math.min(data.length, rec.samples.length - rec.kept);
      rec.samples.set(data.subarray(0, room), rec.kept);
      rec.kept += room;
    }
    return start.apply(this, arguments);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function () {
    if (this._gongdeTune) rec.stops += 1;
    return stop.apply(this, arguments);
  };
  // The game's imports are renamed in its build; the functions keep their names. A buffer is
  // handed over by alBufferData; a tune's is then filled in place by the page's gongde_audio_fill.
  const wrap = (imports) => {
    for (const group of Object.values(imports || {})) {
      for (const [key, fn] of Object.entries(group || {})) {
        if (typeof fn !== "function") continue;
        if (fn.name === "_alBufferData") {
          group[key] = function (buffer, format, at, bytes, rate) {
            rec.made.push({ buffer, bytes, rate });
            return fn.apply(this, arguments);
          };
        } else if (fn.name === "gongde_audio_fill") {
          group[key] = function (buffer, at, frames, channels, rate, from, loop) {
            const next = fn.apply(this, arguments);
            if (next >= 0) rec.uploads.push({ buffer, at, frames, rate, from, next, loop });
            return next;
          };
        }
      }
    }
    return imports;
  };
  const keep = (result, imports) => {
    const instance = result instanceof WebAssembly.Instance ? result : result && result.instance;
    const candidates = [...Object.values((instance && instance.exports) || {})];
    for (const group of Object.values(imports || {})) candidates.push(...Object.values(group || {}));
    rec.memory = candidates.find((v) => v instanceof WebAssembly.Memory) || rec.memory;
    return result;
  };
  const streaming = WebAssembly.instantiateStreaming;
  if (streaming) WebAssembly.instantiateStreaming = function (source, imports) { return streaming.call(this, source, wrap(imports)).then((r) => keep(r, imports)); };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (source, imports) { return instantiate.call(this, source, wrap(imports)).then((r) => keep(r, imports)); };
}

async function openListening(query, keepSamples = 0) {
  return h.openGame(browser, server, `${query}&save=${h.randomName("webaudio")}`, {
    viewport: SMALL,
    beforeLoad: (p) => p.evaluateOnNewDocument(recordSound, keepSamples, QUEUE_FRAMES),
  });
}

// What the test needs of the page's record, without the buffers themselves.
function snapshot(page) {
  return page.evaluate(() => {
    const rec = window.gongdeSound;
    const tuneBuffers = new Set(rec.uploads.map((u) => u.buffer));
    return {
      uploads: rec.uploads,
      made: rec.made.filter((m) => tuneBuffers.has(m.buffer)).length,
      effectBytes: rec.made.filter((m) => !tuneBuffers.has(m.buffer)).reduce((n, m) => n + m.bytes, 0),
      tunes: rec.tunes.map(({ when, offset, frames, rate, now, from }) => ({ when, offset, frames, rate, now, from })),
      stops: rec.stops,
      kept: rec.kept,
      rate: rec.context ? rec.context.sampleRate : 0,
      now: rec.context ? rec.context.currentTime : 0,
      held: typeof Module.gongdeAudioBytes === "function" ? Module.gongdeAudioBytes() : -1,
    };
  });
}

// Samples the bytes held by the page's OpenAL buffers once a second until done(snapshot) holds.
async function listen(page, log, what, done, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let most = 0;
  for (;;) {
    const s = await snapshot(page);
    most = Math.max(most, s.held);
    if (done(s)) return { ...s, most };
    if (Date.now() > end) throw new Error(`${what} within ${timeoutMs / 1000} s: ${s.tunes.length} tune buffers started\n  ${log.describe()}`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
}

// Each buffer in turn starts where the one before ends on the Web Audio clock, and was handed
// over before it was due: nothing unheard between them, nothing heard twice.
function assertEndToEnd(nodes, what) {
  for (let i = 1; i < nodes.length; ++i) {
    const a = nodes[i - 1], b = nodes[i];
    const end = a.when + a.frames / a.rate - a.offset;
    assert.ok(Math.abs(b.when - end) < 1e-6, `${what}: buffer ${i} starts at ${b.when} s, the one before ends at ${end} s`);
    // On a frame of the audio: a start between two frames would be interpolated from silence.
    assert.ok(Math.abs(b.when * b.rate - Math.round(b.when * b.rate)) < 1e-3, `${what}: buffer ${i} starts between two frames`);
    assert.ok(b.now < b.when, `${what}: buffer ${i} was started at ${b.now} s, after it was due at ${b.when} s`);
    assert.equal(b.offset, 0, `${what}: buffer ${i} starts inside its samples`);
  }
}

// The fills read the tune's samples where it lies in the wasm memory (no copy made on the way),
// each from where the one before ended (none skipped), a buffer's worth of the tune's frames at a
// time, round its start after its frames.
function assertReadInOrder(uploads, base, frames, audioRate, what) {
  for (const [i, u] of uploads.entries()) {
    assert.equal(u.at, base, `${what}: fill ${i} reads the tune at ${u.at}, not at ${base}`);
    assert.equal(u.frames, frames, `${what}: fill ${i} takes the tune as ${u.frames} frames long`);
    if (i > 0) assert.equal(u.from, uploads[i - 1].next, `${what}: fill ${i} reads from frame ${u.from}, the one before ended at ${uploads[i - 1].next}`);
    const stride = (QUEUE_FRAMES * TUNE_RATE) / audioRate;  // the tune's frames a buffer takes
    const went = u.next >= u.from ? u.next - u.from : u.next + frames - u.from;
    assert.ok(Math.abs(went - stride) < 1e-6, `${what}: fill ${i} took ${went} of the tune's frames, not ${stride}`);
  }
}

describe("the page's tunes through a queue of short buffers", () => {
  it("the menu's tune: four buffers held, filled from its samples in order round its loop point, each started where the last ends", { timeout: 300000 }, async () => {
    // Room for one pass and four buffers at up to 48 kHz.
    const keep = Math.ceil((MENU_TUNE_FRAMES * 48000) / TUNE_RATE) + 4 * QUEUE_FRAMES;
    const { page, log } = await openListening("seed=3", keep);
    // One whole pass and four buffers beyond it started, and the Web Audio clock a second past
    // the loop point: the buffer that starts the tune again is being heard.
    const pass = (r) => (MENU_TUNE_FRAMES * r.rate) / TUNE_RATE;
    const loopPoint = (r) => r.tunes.find((n) => n.from >= pass(r));
    const s = await listen(page, log, "the menu's tune never came round to its start",
                           (r) => r.rate > 0 && r.kept >= Math.min(keep, pass(r) + 4 * QUEUE_FRAMES) && loopPoint(r) && r.now > loopPoint(r).when + 1, 200000);

    assert.ok(s.most > 0 && s.most <= held(s), `the page's OpenAL buffers held ${s.most} bytes at most`);
    assert.ok(new Set(s.uploads.map((u) => u.buffer)).size <= 4, "the tune was handed over in four buffers, used again and again");
    // A new Web Audio buffer only for the first four; the rest are filled in place, so that the
    // browser has nothing to collect.
    assert.ok(s.made <= 4, `${s.made} Web Audio buffers made for the tune`);
    assert.ok(s.tunes.every((n) => n.rate === s.rate), "every tune buffer is at the audio's rate, played as it is");
    assertEndToEnd(s.tunes, "the menu's tune");

    const base = s.uploads[0].at;
    assert.equal(s.uploads[0].from, 0, "the tune starts at its first frame");
    assertReadInOrder(s.uploads, base, MENU_TUNE_FRAMES, s.rate, "the menu's tune");
    assert.ok(s.uploads.some((u) => u.loop && u.next < u.from), "a fill went round the tune's end to its start");

    // What was started is the tune's samples as the game made them, at the audio's rate: between
    // two of its frames the line through them, through its end and round to its start again.
    const mismatch = await page.evaluate((base, frames, kept, fills, queueFrames) => {
      const rec = window.gongdeSound;
      const tune = new Int16Array(rec.memory.buffer, base, frames);
      const step = 22050 / rec.context.sampleRate;
      for (let k = 0; k < kept; ++k) {
        const fill = fills[Math.floor(k / queueFrames)];
        let x = fill.from + (k % queueFrames) * step;
        if (x >= frames) x %= frames;
        const i = Math.floor(x), j = i + 1 < frames ? i + 1 : 0;
        const expected = (tune[i] + (tune[j] - tune[i]) * (x - i)) / 32768;
        if (Math.abs(rec.samples[k] - expected) > 1e-6) return { k, heard: rec.samples[k], expected };
      }
      return null;
    }, base, MENU_TUNE_FRAMES, s.kept, s.uploads.map(({ from }) => ({ from })), QUEUE_FRAMES);
    assert.equal(mismatch, null, "the samples started are the tune's, in order");
    await page.close();
  });

  it("the battle's tune, paused under the hidden page's panel, goes on where it stood; back in the menu, the menu's tune through as short a queue", { timeout: 240000 }, async () => {
    const { page, log } = await openListening("floor=1&seed=3");
    const battle = await listen(page, log, "the battle's tune was not played and refilled",
                                (r) => r.uploads.length >= 8 && r.tunes.length >= 8 && r.now > r.tunes[7].when, 90000);
    assert.ok(battle.most > 0 && battle.most <= held(battle), `the page's OpenAL buffers held ${battle.most} bytes at most`);
    assertEndToEnd(battle.tunes, "the battle's tune");
    const base = battle.uploads[0].at;
    assertReadInOrder(battle.uploads, base, BATTLE_TUNE_FRAMES, battle.rate, "the battle's tune");

    // Hidden, as a phone's browser does when the player switches apps: the battle pauses and the
    // tune stops under its panel; nothing is started while the page is away or the panel up.
    const setHidden = (hidden) => h.setHidden(page, hidden);
    await setHidden(true);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    await setHidden(false);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const paused = await snapshot(page);
    const last = paused.tunes[paused.tunes.length - 1];
    assert.ok(last.when + (last.frames / last.rate - last.offset) < paused.now, "no tune buffer is due while the panel is up");
    assert.ok(paused.stops > 0, "the pause stopped what was scheduled");

    // Escape goes on: the tune from inside the buffer it was paused in, end to end after that.
    await page.keyboard.press("Escape");
    const resumed = await listen(page, log, "the tune never went on after the pause", (r) => r.tunes.length > paused.tunes.length + 4, 60000);
    const after = resumed.tunes.slice(paused.tunes.length);
    assert.ok(after[0].now >= paused.now, "started after the pause");
    assert.ok(after[0].offset > 0, "the first buffer after the pause goes on from inside it");
    assert.ok(await page.evaluate((n) => window.gongdeSound.tunes.slice(0, n).some((t) => t.buffer === window.gongdeSound.tunes[n].buffer), paused.tunes.length),
              "the buffer it goes on in is one that was playing before the pause");
    assertEndToEnd(after, "the battle's tune after the pause");
    assertReadInOrder(resumed.uploads, base, BATTLE_TUNE_FRAMES, resumed.rate, "the battle's tune across the pause");

    // The pause panel's 返回主页 (120 design pixels under the middle of the screen): the menu's
    // tune, read from elsewhere, through a queue as short.
    await page.keyboard.press("Escape");
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.mouse.click(SMALL.width / 2, SMALL.height / 2 + (120 * SMALL.width) / 1080);
    const outside = (u) => u.at !== base;
    const menu = await listen(page, log, "the menu's tune never started", (r) => {
      const first = r.uploads.findIndex(outside);
      return first >= 0 && r.uploads.length - first >= 8;
    }, 90000);
    const first = menu.uploads.findIndex(outside);
    assertReadInOrder(menu.uploads.slice(first), menu.uploads[first].at, MENU_TUNE_FRAMES, menu.rate, "the menu's tune");
    assert.ok(menu.most <= held(menu), `the page's OpenAL buffers held ${menu.most} bytes at most`);
    assert.ok(menu.stops > resumed.stops, "the battle's tune was stopped");
    await page.close();
  });

  it("the menu over slow frames, hidden and back: no gap, and the tune, run dry meanwhile, starts again where the game's clock stands", { timeout: 180000 }, async () => {
    const { page, log } = await openListening("seed=3");
    const started = await listen(page, log, "the menu's tune never played", (r) => r.tunes.length >= 8 && r.now > r.tunes[7].when, 90000);
    // A frame that holds the page's one thread for 0.3 s (a phone's slow moment) leaves no gap:
    // what is queued is scheduled far enough ahead.
    for (let i = 0; i < 3; ++i) {
      await page.evaluate(() => { const end = performance.now() + 300; while (performance.now() < end); });
      await new Promise((resolve) => setTimeout(resolve, 700));
    }
    const playing = await listen(page, log, "the menu's tune stopped", (r) => r.tunes.length >= started.tunes.length + 4, 30000);
    assertEndToEnd(playing.tunes, "the menu's tune over three slow frames");
    const setHidden = (hidden) => h.setHidden(page, hidden);
    await setHidden(true);
    const hidden = await snapshot(page);
    await new Promise((resolve) => setTimeout(resolve, 4000));
    const away = await snapshot(page);
    assert.ok(away.tunes.length - hidden.tunes.length <= 1, "nothing more is started while the page is hidden");
    await setHidden(false);
    const back = await listen(page, log, "the tune never went on after the page came back", (r) => r.tunes.length >= away.tunes.length + 4, 30000);

    const again = back.tunes.slice(away.tunes.length);
    assert.ok(again[0].now >= away.now, "started once the page was back");
    assertEndToEnd(again, "the menu's tune after the page came back");
    // Where it starts again: the tune's frame at the game's clock, which ran on in the menu.
    const restart = back.uploads[away.uploads.length];
    const heardWhenHidden = (hidden.now - playing.tunes[0].when) * TUNE_RATE;
    const frame = restart.from;
    assert.ok(frame > heardWhenHidden && frame < heardWhenHidden + 8 * TUNE_RATE,
              `starts again at frame ${frame}, the page was hidden at frame ${Math.round(heardWhenHidden)}`);
    await page.close();
  });
});
