// The game's service worker: every file of the build is kept in a cache named after the build,
// and answered from there first, so the game starts and plays without a network after one
// visit, and an unchanged build downloads nothing again. A new build (a new sw.js: its version
// is a hash of the files) fills a cache of its own and then waits: the page offers it to the
// player and takes it at the next start, never in the middle of a level. Old caches go when the
// new one takes over. The build writes VERSION and FILES (web/site.mjs).
'use strict';
const VERSION = '/*version*/';
const FILES = [/*files*/];
const CACHE = 'lanedash-' + VERSION;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, so that the files are the ones of this build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
      cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('lanedash-') && n !== CACHE)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page asks a waiting build to take over (the player tapped the update note, or the page
// is starting afresh).
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Every address of the page ("./", "./?sandbox=1", "./index.html") is the page.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(key, {ignoreSearch: true}))
      .then((kept) => kept || fetch(request)));
});
