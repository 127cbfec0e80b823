// Keeps the game playable offline: every file of one build is cached on install, checked
// against the build's stamp, and served from that cache first.
//
// One cache per build ("gongde-" + the stamp's version). A build's cache is filled whole and
// checked, or dropped, so gongde.js and gongde.wasm always come from the same build. A new
// build is a new worker, since build-stamp.js changes with every build; it waits until the page
// asks it to take over (the page offers that to the player) or every page of the old build is
// closed, so a running page never gets the next build's files.
"use strict";

importScripts("build-stamp.js");

const BUILD = self.gongdeBuild;
const CACHE_PREFIX = "gongde-";
const CACHE = CACHE_PREFIX + BUILD.version;
const SCOPE_PATH = new URL(self.registration.scope).pathname;

async function sha256Hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Fetches one file, revalidated with the server (the page's own download of it, still in the
// browser's cache, is then reused), and refuses anything but this build's bytes.
async function fetchChecked(name, expectedHash) {
  const reply = await fetch(new Request(name, { cache: "no-cache" }));
  if (!reply.ok) throw new Error(name + ": HTTP " + reply.status);
  const hash = await sha256Hex(await reply.clone().arrayBuffer());
  if (hash !== expectedHash) throw new Error(name + " is not the file of build " + BUILD.version + " (a build still being copied?)");
  return reply;
}

async function precache() {
  const cache = await caches.open(CACHE);
  try {
    const names = Object.keys(BUILD.files);
    const replies = await Promise.all(names.map((n) => fetchChecked(n, BUILD.files[n])));
    await Promise.all(names.map((n, i) => cache.put(n, replies[i])));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(precache());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    // The first page of a first visit came from the network; from now on it is ours too.
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data && event.data.type === "gongde-take-over") self.skipWaiting();
});

// The build's file a request asks for, or null: navigations to the page (with any query
// string, at "." or index.html) are index.html.
function buildFileOf(request, url) {
  if (!url.pathname.startsWith(SCOPE_PATH)) return null;
  const name = url.pathname.substring(SCOPE_PATH.length);
  if (request.mode === "navigate" && (name === "" || name === "index.html")) return "index.html";
  if (url.search === "" && Object.prototype.hasOwnProperty.call(BUILD.files, name)) return name;
  return null;
}

// Anything else of the site (an automation script named in the address): the network first,
// the copy kept from the last time when offline.
async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const reply = await fetch(request);
    if (reply.ok) await cache.put(request, reply.clone());
    return reply;
  } catch (error) {
    const kept = await cache.match(request);
    if (kept) return kept;
    throw error;
  }
}

async function fromBuild(request, name) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(name);
  // Missing only while this build's install is still under way or after the cache was cleared.
  return kept || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (url.pathname === SCOPE_PATH + "sw.js" || url.pathname === SCOPE_PATH + "build-stamp.js") return;
  const name = buildFileOf(request, url);
  event.respondWith(name ? fromBuild(request, name) : networkFirst(request));
});
