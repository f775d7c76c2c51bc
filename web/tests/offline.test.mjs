// The game as an installed app: installable as Chromium judges it, playing with the network
// off after one visit, and a new build offered as an update and taken at the next start. The
// site is a copy of the build, so that a test can change it as a new build would.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {at, builtSite, menuToLevel1, open, persistentPhone, phone, phonePage, started, tap, until}
    from '../browser.mjs';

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
  await until(page, 'scene', '"Language"');
  await page.waitForTimeout(500);
  await tap(page, at.english);
  await until(page, 'scene', '"MainMenu"');
  await menuToLevel1(page);
  await page.evaluate(() => window.laneDash.set('PersonajeController.object.collider.enabled', false));
  await until(page, 'LevelManager.Segundos', '2', 5000);
  await tap(page, at.right);
  await until(page, 'PersonajeController.CarrilActual', '2', 2000);
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('a new build is offered while the game runs, taken at the next start or by a tap on its note',
     async () => {
  const context = await env.browser.newContext(phone);
  const page = await context.newPage();
  await firstVisit(page);
  // The next build: another page, and so another version of the worker.
  const marker = '<meta name="build" content="next">';
  const pageFile = join(site, 'index.html');
  const workerFile = join(site, 'sw.js');
  const [oldPage, oldWorker] = [readFileSync(pageFile, 'utf8'), readFileSync(workerFile, 'utf8')];
  try {
    writeFileSync(pageFile, oldPage.replace('<title>', marker + '<title>'));
    writeFileSync(workerFile, oldWorker.replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const note = await page.waitForSelector('#update', {timeout: 60000});
    assert.equal(await note.textContent(), 'Update ready — tap to restart');
    // Still this build until the player says so: nothing reloads under a level.
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')), null);
    await page.close();
    const next = await context.newPage();
    await next.goto(env.url);
    await next.waitForSelector('meta[name=build]', {state: 'attached', timeout: 60000});
    await started(next);
    const caches = await next.evaluate(() => caches.keys());
    assert.deepEqual(caches, ['lanedash-next']);
    // One more build, taken this time by a tap on its note (over the running game, whose page
    // keeps every other touch for itself).
    await until(next, 'scene', '"Language"');
    await next.waitForTimeout(500);
    await tap(next, at.english);
    await until(next, 'scene', '"MainMenu"');
    await menuToLevel1(next);
    writeFileSync(pageFile, oldPage.replace('<title>', '<meta name="build" content="third"><title>'));
    writeFileSync(workerFile, oldWorker.replace(/const VERSION = '[^']*'/, "const VERSION = 'third'"));
    await next.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await next.waitForSelector('#update', {timeout: 60000});
    const box = await next.locator('#update').boundingBox();
    await next.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await next.waitForSelector('meta[name=build][content=third]', {state: 'attached', timeout: 60000});
    await started(next);
    assert.deepEqual(await next.evaluate(() => caches.keys()), ['lanedash-third']);
  } finally {
    writeFileSync(pageFile, oldPage);
    writeFileSync(workerFile, oldWorker);
    await context.close();
  }
});
