// The game as an installed app: installable as Chromium judges it, playing with the network
// off after one visit, and a new build offered as an update and taken at the next start. The
// site is a copy of the build, so that a test can change it as a new build would.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {at, builtSite, evaluate, intoLevel, open, persistentPhone, phone, phonePage, started, tap,
        until, watched} from '../browser.mjs';

const site = mkdtempSync(join(tmpdir(), 'lanedash-site-'));
let env;

before(async () => {
  cpSync(builtSite, site, {recursive: true});
  env = await open(site);
});
after(async () => {
  await env?.close();
  rmSync(site, {recursive: true, force: true});
});

// A first visit: the game starts, and its files are kept for the next (the service worker
// controls the page once it has them all).
async function firstVisit(page) {
  await page.goto(env.url);
  await started(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             {timeout: 60000});
}

test('Chromium finds nothing in the way of installing the game', async () => {
  // Chromium installs nothing from a private window, so this one has a profile of its own.
  const profile = mkdtempSync(join(tmpdir(), 'lanedash-profile-'));
  const context = await persistentPhone(profile);
  const page = context.pages()[0] || await context.newPage();
  await firstVisit(page);
  const cdp = await page.context().newCDPSession(page);
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const m = JSON.parse(manifest.data);
  assert.equal(m.display, 'fullscreen');
  assert.equal(m.orientation, 'portrait');
  assert.equal(m.theme_color, '#0b0f2a');
  assert.equal(m.background_color, m.theme_color);
  // The page's own colour is the manifest's, so the splash and the page meet without a seam.
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
               'rgb(11, 15, 42)');
  await context.close();
  rmSync(profile, {recursive: true, force: true});
});

test('after one visit the game starts and plays a level with the network off', async () => {
  const page = await phonePage(env.browser);
  await firstVisit(page);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await page.reload();
  await started(page);
  await intoLevel(page);
  await page.evaluate(() => window.laneDash.set('PersonajeController.object.collider.enabled', false));
  await until(page, 'LevelManager.Segundos', '2', 5000);
  await tap(page, at.right);
  await until(page, 'PersonajeController.CarrilActual', '2', 2000);
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// Puts build `name` on the site in place of the one built (another page, and so another
// version of the worker); returns the function that puts the built one back.
function nextBuild(name) {
  const pageFile = join(site, 'index.html');
  const workerFile = join(site, 'sw.js');
  const [page, worker] = [readFileSync(pageFile, 'utf8'), readFileSync(workerFile, 'utf8')];
  writeFileSync(pageFile, page.replace('<title>', `<meta name="build" content="${name}"><title>`)
                              .replace(/const BUILD = '[^']*'/, `const BUILD = '${name}'`));
  writeFileSync(workerFile, worker.replace(/const VERSION = '[^']*'/, `const VERSION = '${name}'`));
  return () => {
    writeFileSync(pageFile, page);
    writeFileSync(workerFile, worker);
  };
}

// Asks the browser to look for a new build now, and waits until the page offers it.
async function offered(page) {
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  return page.waitForSelector('#update', {timeout: 60000});
}

// Waits until no worker of `context` waits any more: the browser lets a waiting build take over
// once no page of the older one is left. Watched from a blank page, which no worker answers.
async function settled(context) {
  const blank = await context.newPage();
  const cdp = await context.newCDPSession(blank);
  const status = new Map();
  const done = new Promise((ok) => {
    cdp.on('ServiceWorker.workerVersionUpdated', ({versions}) => {
      for (const v of versions) status.set(v.versionId, v.status);
      const all = [...status.values()];
      if (all.includes('activated') && all.every((s) => s === 'activated' || s === 'redundant')) ok();
    });
  });
  await cdp.send('ServiceWorker.enable');
  let bound;
  await Promise.race([done, new Promise((_, fail) => {
    bound = setTimeout(() => fail(new Error(`workers still waiting: ${[...status.values()]}`)), 30000);
  })]).finally(() => clearTimeout(bound));
  await blank.close();
}

// Once `pages` (every page open in `context`) are closed, the browser lets the newest build
// take over: a fresh start is build `name`, and only its files are kept.
async function onlyBuildLeft(context, pages, name) {
  for (const page of pages) await page.close();
  await settled(context);
  const page = await context.newPage();
  await page.goto(env.url);
  await started(page);
  assert.notEqual(await page.$(`meta[name=build][content=${name}]`), null);
  assert.deepEqual(await page.evaluate(() => caches.keys()), [`lanedash-${name}`]);
}

// A second tab (or an installed copy beside a tab): the old build's page still runs, so its
// worker answers the new page's first request, and the new page has to take the waiting build
// itself, while the running game is left alone.
test('a page started beside a running older one starts on the new build, and the older plays on',
     async () => {
  const context = await env.browser.newContext(phone);
  const old = watched(await context.newPage());
  await firstVisit(old);
  await intoLevel(old);
  await old.evaluate(() => { window.thisStart = true; });
  const restore = nextBuild('next');
  try {
    await offered(old);
    const next = watched(await context.newPage());
    await next.goto(env.url);
    await started(next);
    assert.notEqual(await next.$('meta[name=build][content=next]'), null);
    // The new page is not offered its own build.
    assert.equal(await next.$('#update'), null);
    // The older page was not started again under its player, and its level goes on.
    assert.equal(await old.evaluate(() => window.thisStart), true);
    assert.equal(await old.$('meta[name=build]'), null);
    assert.equal(await evaluate(old, 'scene'), '"Nivel 1"');
    assert.deepEqual([...old.problems, ...next.problems], []);
    // The older build's files go once its last page has.
    await onlyBuildLeft(context, [old, next], 'next');
  } finally {
    restore();
    await context.close();
  }
});

test('a new build is offered while the game runs, taken at the next start or by a tap on its note',
     async () => {
  const context = await env.browser.newContext(phone);
  const page = await context.newPage();
  await firstVisit(page);
  let restore = nextBuild('next');
  try {
    const note = await offered(page);
    assert.equal(await note.textContent(), 'Update ready — tap to restart');
    // Still this build until the player says so: nothing reloads under a level.
    assert.equal(await page.$('meta[name=build]'), null);
    // The next start, whichever worker answers it (the old one's last page may still be going).
    await page.close();
    const next = await context.newPage();
    await next.goto(env.url);
    await started(next);
    assert.notEqual(await next.$('meta[name=build][content=next]'), null);
    // One more build, taken this time by a tap on its note (over the running game, whose page
    // keeps every other touch for itself).
    await intoLevel(next);
    restore();
    restore = nextBuild('third');
    const box = await (await offered(next)).boundingBox();
    await next.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await next.waitForSelector('meta[name=build][content=third]', {state: 'attached'});
    await started(next);
    await onlyBuildLeft(context, [next], 'third');
  } finally {
    restore();
    await context.close();
  }
});
