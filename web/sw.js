// The game's service worker: every file of the build is kept in a cache named after the build,
// and answered from there first, so the game starts and plays without a network after one
// visit, and an unchanged build downloads nothing again. The build writes VERSION and FILES
// (web/site.mjs); VERSION is a hash of the files, so a new build is a new worker.
//
// Each page is one build, whichever worker answers it: the page is answered from the newest
// complete build kept, and the page asks for its files with its own build in the address
// ("lanedash.wasm?build=…"), answered from that build's cache. So a new build is what the next
// start gets, even while an older page still runs (a second tab, or the older one closing just
// then) and the older worker still answers; and a page that is running or starting never gets
// another build's files. A new worker waits, as the browser has it, until no page of the older
// one is left; it then takes over and drops the older caches. Nothing here depends on when that
// happens.
'use strict';
const VERSION = '/*version*/';
const FILES = [/*files*/];
const PREFIX = 'lanedash-';
const CACHE = PREFIX + VERSION;
// Put in a build's cache once every file is there (addAll stores all of them or none): which
// build it is and when it was kept, so that the newest complete one is known, a build put back
// after a newer one included.
const KEPT = './.kept';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache, so that the files are the ones of this build.
    await cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'})));
    await cache.put(KEPT, new Response(JSON.stringify({version: VERSION, at: Date.now()}),
                                       {headers: {'Content-Type': 'application/json'}}));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The cache of the newest complete build (this one's when none is marked).
async function newest() {
  let best = CACHE, when = -Infinity;
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX)) continue;
    const kept = await caches.match(KEPT, {cacheName: name});
    const at = kept ? (await kept.json()).at : -Infinity;
    if (at > when) [best, when] = [name, at];
  }
  return best;
}

// A page asks which build a waiting worker is, to offer it only when it is not the page's own.
self.addEventListener('message', (event) => {
  if (event.data === 'build?' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const build = url.searchParams.get('build');
    const cacheName = build ? PREFIX + build : await newest();
    // Every address of the page ("./", "./?sandbox=1", "./index.html") is the page. Matched in
    // a cache by name, which makes no empty cache when that one is gone.
    const key = request.mode === 'navigate' ? './' : request;
    return (await caches.match(key, {cacheName, ignoreSearch: true})) || fetch(request);
  })());
});
