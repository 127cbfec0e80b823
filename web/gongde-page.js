// The page around the game: turns the address's query string into the game's options, fetches
// an automation script named there, and shows the game's exit code in the title.
"use strict";

// "?floor=1&autoplay&seed=7" -> ["--floor", "1", "--autoplay", "--seed", "7"]. A script or save
// named in the query is read from the page's own file system.
function gongdeArguments(search) {
  const args = [];
  for (const [key, value] of new URLSearchParams(search)) {
    if (!/^[a-z][a-z0-9-]*$/.test(key)) continue;
    args.push("--" + key);
    if (value !== "") args.push(key === "script" ? "/scripts/" + value.replace(/^\/+/, "") : value);
  }
  return args;
}

async function fetchScript(search) {
  const name = new URLSearchParams(search).get("script");
  if (!name) return null;
  // Same origin only: the name is a path below the page, never an address elsewhere.
  const url = new URL(name.replace(/^\/+/, ""), document.baseURI);
  if (url.origin !== location.origin) throw new Error("script " + name + " is not on this site");
  const reply = await fetch(url);
  if (!reply.ok) throw new Error("script " + name + ": HTTP " + reply.status);
  return { path: "/scripts/" + name.replace(/^\/+/, ""), text: await reply.text() };
}

var Module = {
  canvas: document.getElementById("canvas"),
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
  // The game's own run, from its start to its end, without the page's download and compile: the
  // budgets compare it with the native binary's.
  onGameExit: (code) => {
    window.gongdeRun = { code, milliseconds: performance.now() - (window.gongdeRunStart || 0) };
    document.title = "gongde exit " + code;
  },
  preRun: [],
  onRuntimeInitialized() {
    const search = location.search;
    fetchScript(search).then((script) => {
      if (script) {
        const dir = script.path.substring(0, script.path.lastIndexOf("/"));
        Module.FS.mkdirTree(dir);
        Module.FS.writeFile(script.path, script.text);
      }
      window.gongdeRunStart = performance.now();
      Module.callMain(gongdeArguments(search));
    }).catch((error) => {
      console.error(String(error.message || error));
      document.title = "gongde exit 2";
    });
  },
};

// ---------------------------------------------------------------------------------------------
// Around the game: offline play, the home screen, the browser's back, and storage the browser
// refuses. None of it may stop the game from starting: each part fails on its own, quietly.

const gongdeShell = (() => {
  const STYLE = `
    .gongde-notice { position: fixed; left: 0; right: 0; top: calc(env(safe-area-inset-top, 0px) + 12px);
      margin: 0 auto; width: max-content; z-index: 10; max-width: calc(100vw - 32px); box-sizing: border-box;
      padding: 10px 16px; border-radius: 12px; background: rgba(20, 26, 58, 0.92); color: #FFF2C8;
      border: 1px solid #C9A24A; font: 16px/1.4 system-ui, "PingFang SC", "Noto Sans CJK SC", "Microsoft YaHei", sans-serif;
      font-size: clamp(15px, 4vw, 22px); text-align: center; box-shadow: 0 4px 16px rgba(0, 0, 0, 0.4);
      user-select: none; -webkit-user-select: none; cursor: pointer; }
    .gongde-overlay { position: fixed; inset: 0; z-index: 20; display: flex; align-items: center;
      justify-content: center; background: rgba(0, 0, 0, 0.6); touch-action: none; }
    .gongde-card { width: min(88vw, 560px); box-sizing: border-box; padding: 24px 22px 20px; border-radius: 18px;
      background: #1E2450; color: #FFF2C8; border: 2px solid #C9A24A;
      font: 18px/1.55 system-ui, "PingFang SC", "Noto Sans CJK SC", "Microsoft YaHei", sans-serif;
      font-size: clamp(16px, 4vw, 24px); user-select: none; -webkit-user-select: none; }
    .gongde-card h2 { margin: 0 0 12px; font-size: 1.3em; text-align: center; color: #FFD45C; }
    .gongde-card p { margin: 10px 0; }
    .gongde-card b { color: #FFD45C; font-weight: 600; }
    .gongde-card .step { display: inline-block; max-width: 100%; }
    .gongde-card button { display: block; margin: 18px auto 0; min-width: 50%; padding: 10px 24px;
      border: 0; border-radius: 999px; background: #C8372D; color: #FFF2C8; font: inherit; font-size: 1.05em; }
  `;
  let styled = false;
  function style() {
    if (styled) return;
    styled = true;
    const sheet = document.createElement("style");
    sheet.textContent = STYLE;
    document.head.appendChild(sheet);
  }

  // A small line at the top that leaves the game playable beneath it; a tap closes it.
  function notice(text, { seconds = 8, onTap = null, id = "" } = {}) {
    style();
    if (id && document.getElementById(id)) return document.getElementById(id);
    const note = document.createElement("div");
    note.className = "gongde-notice";
    note.setAttribute("role", "status");
    if (id) note.id = id;
    note.textContent = text;
    const close = () => note.remove();
    note.addEventListener("click", () => { close(); if (onTap) onTap(); });
    document.body.appendChild(note);
    if (seconds > 0) setTimeout(close, seconds * 1000);
    return note;
  }

  // A card over the game with one button to close it; the browser's back closes it too.
  let openCard = null;
  function card(id, build) {
    style();
    if (openCard) openCard.close();
    const overlay = document.createElement("div");
    overlay.className = "gongde-overlay";
    overlay.id = id;
    const box = document.createElement("div");
    box.className = "gongde-card";
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-modal", "true");
    overlay.appendChild(box);
    build(box);
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "知道了";
    box.appendChild(button);
    const close = () => { overlay.remove(); if (openCard === handle) openCard = null; };
    const handle = { close };
    button.addEventListener("click", close);
    overlay.addEventListener("click", (event) => { if (event.target === overlay) close(); });
    // Touches on the card never reach the game's canvas beneath.
    for (const type of ["touchstart", "touchmove", "touchend", "pointerdown", "mousedown"]) {
      overlay.addEventListener(type, (event) => event.stopPropagation());
    }
    document.body.appendChild(overlay);
    openCard = handle;
    button.focus();
    return handle;
  }
  function closeCard() {
    if (!openCard) return false;
    openCard.close();
    return true;
  }

  return { notice, card, closeCard };
})();

// --- Offline play: sw.js keeps this build's files (not for pages opened from a file).

let gongdeTakingOver = false;

function offerNewBuild(registration) {
  gongdeShell.notice("新版本已就绪，点此更新", {
    id: "gongde-update", seconds: 0,
    onTap: () => {
      if (!registration.waiting) return;
      gongdeTakingOver = true;
      registration.waiting.postMessage({ type: "gongde-take-over" });
    },
  });
}

function registerOfflineWorker() {
  if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    // Only a take-over the player asked for reloads; a first visit's worker claiming the page does not.
    if (gongdeTakingOver) location.reload();
  });
  navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).then((registration) => {
    const offerWhenInstalled = (worker) => {
      if (!worker) return;
      worker.addEventListener("statechange", () => {
        if (worker.state === "installed" && navigator.serviceWorker.controller) offerNewBuild(registration);
      });
    };
    if (registration.waiting && navigator.serviceWorker.controller) offerNewBuild(registration);
    offerWhenInstalled(registration.installing);
    registration.addEventListener("updatefound", () => offerWhenInstalled(registration.installing));
  }, (error) => {
    console.warn("offline play is off: the service worker did not register (" + String(error.message || error) + ")");
  });
}

// --- The home screen: the game's 添加桌面 asks window.gongdeInstall().

let gongdeInstallPrompt = null;
let gongdeInstalledHere = false;

window.addEventListener("beforeinstallprompt", (event) => {
  // Kept for the game's own button instead of the browser's banner.
  event.preventDefault();
  gongdeInstallPrompt = event;
});
window.addEventListener("appinstalled", () => {
  gongdeInstallPrompt = null;
  gongdeInstalledHere = true;
});

// The manifest asks for fullscreen, so a page started from the home screen matches
// "fullscreen" rather than "standalone"; a tab put in fullscreen by a script does not count.
function gongdeRunsInstalled() {
  const mode = (m) => window.matchMedia && window.matchMedia("(display-mode: " + m + ")").matches;
  return navigator.standalone === true || mode("standalone") ||
         (mode("fullscreen") && !document.fullscreenElement) || gongdeInstalledHere;
}

function showInstallHelp() {
  gongdeShell.card("gongde-install-help", (box) => {
    const title = document.createElement("h2");
    title.textContent = "添加到主屏幕";
    box.appendChild(title);
    const lines = [
      ["iPhone、iPad（Safari）：", "点屏幕下方的「分享」", "→「添加到主屏幕」"],
      ["其他浏览器：", "打开浏览器菜单（⋮ 或 ☰）", "→「添加到主屏幕」", "或「安装应用」"],
    ];
    for (const [who, ...steps] of lines) {
      const p = document.createElement("p");
      const b = document.createElement("b");
      b.textContent = who;
      p.append(b, document.createElement("br"));
      // Lines break between steps, inside one only when a narrow screen leaves no choice.
      for (const step of steps) {
        const span = document.createElement("span");
        span.className = "step";
        span.textContent = step;
        p.append(span, " ");
      }
      box.appendChild(p);
    }
    const after = document.createElement("p");
    after.textContent = "之后从主屏幕打开「功德」，全屏畅玩，断网也能玩。";
    box.appendChild(after);
  });
}

// Resolves to "accepted", "dismissed", "unavailable" (the help card is shown) or "installed".
window.gongdeInstall = async function gongdeInstall() {
  if (gongdeRunsInstalled()) return "installed";
  const prompt = gongdeInstallPrompt;
  if (prompt) {
    // A prompt event can be shown once; the browser sends a new one when it may be asked again.
    gongdeInstallPrompt = null;
    try {
      await prompt.prompt();
      const choice = await prompt.userChoice;
      return choice && choice.outcome === "accepted" ? "accepted" : "dismissed";
    } catch (error) {
      console.warn("the browser's install prompt failed: " + String(error.message || error));
    }
  }
  showInstallHelp();
  return "unavailable";
};

// --- The browser's back is the game's Back key and never leaves the page.

function keepBackInTheGame() {
  const guard = { gongde: "back" };
  // A reload stays on the entry pushed before; pushing again would stack one per reload.
  if (!history.state || history.state.gongde !== "back") history.pushState(guard, "");
  window.addEventListener("popstate", () => {
    if (!gongdeShell.closeCard() && Module.calledRun && typeof Module._gongde_back === "function") {
      Module._gongde_back();
    }
    history.pushState(guard, "");
  });
}

// --- Storage: private modes refuse it or throw; the game plays on without saving.

function gongdeStorageWorks() {
  try {
    const storage = window.localStorage;
    if (!storage) return false;
    // Outside the game's own "gongde:" items.
    const probe = "gongde-page-probe";
    storage.setItem(probe, "1");
    const read = storage.getItem(probe);
    storage.removeItem(probe);
    return read === "1";
  } catch (error) {
    return false;
  }
}

function warnIfStorageRefused() {
  if (gongdeStorageWorks()) return;
  gongdeShell.notice("浏览器不允许保存，进度不会保留", { id: "gongde-no-storage", seconds: 10 });
}

function startShell() {
  for (const part of [keepBackInTheGame, warnIfStorageRefused]) {
    try {
      part();
    } catch (error) {
      console.warn(part.name + ": " + String(error.message || error));
    }
  }
}

if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", startShell);
else startShell();
// Once the runtime is up its files are in the browser's cache, so the worker's copies of them
// cost a revalidation each instead of a second download.
(Module.postRun = Module.postRun || []).push(() => {
  try {
    registerOfflineWorker();
  } catch (error) {
    console.warn("registerOfflineWorker: " + String(error.message || error));
  }
});
