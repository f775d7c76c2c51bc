// Headless Chromium from Debian (found on PATH, or LD_CHROMIUM), driven by playwright-core, at a
// phone's 360 x 640 touch viewport. Shared by the browser tests and the benchmark.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {chromium} from 'playwright-core';

import {serve} from './serve.mjs';

// The built site the tests load: LD_SITE, else build/web/site.
export const builtSite =
    process.env.LD_SITE || new URL('../build/web/site', import.meta.url).pathname;

export const phone = {
  viewport: {width: 360, height: 640},
  deviceScaleFactor: 2,
  hasTouch: true,
  isMobile: true,
};

export function chromiumPath() {
  if (process.env.LD_CHROMIUM) return process.env.LD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set LD_CHROMIUM)');
}

const launchArgs = ['--disable-gpu', '--disable-quic', '--no-first-run',
                    '--disable-background-networking', '--disable-component-update',
                    '--disable-sync'];
// Chromium will not start as root inside its sandbox (CI runs as root); a user keeps it.
const sandbox = () => process.getuid?.() !== 0;

// A browser and the site served on a free port of 127.0.0.1 (`server`, serve.mjs); close() ends
// both.
export async function open(siteDir) {
  const server = await serve(siteDir, 0);
  const browser = await chromium.launch({executablePath: chromiumPath(), args: launchArgs,
                                         chromiumSandbox: sandbox()});
  return {
    browser,
    server,
    url: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await browser.close();
      await new Promise((ok) => server.close(ok));
    },
  };
}

// A phone browser with a profile in `dir` (not a private window, which installs nothing); its
// context's close() ends it.
export function persistentPhone(dir) {
  return chromium.launchPersistentContext(dir, {executablePath: chromiumPath(), args: launchArgs,
                                                chromiumSandbox: sandbox(), ...phone});
}

// A page of a new phone context (fresh storage unless `storageState` is given), with every
// console error and uncaught exception collected in `page.problems`.
export async function phonePage(browser, options = {}) {
  const context = await browser.newContext({...phone, ...options});
  return watched(await context.newPage());
}

// `page`, collecting its console errors and uncaught exceptions in `page.problems`.
export function watched(page) {
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(String(e)));
  return page;
}

// A script-mode expression evaluated in the game (its value as script mode prints it).
export const evaluate = (page, expr) => page.evaluate((e) => window.laneDash.eval(e), expr);

// Polls `read(what)` until it gives `want`, for at most `timeout` ms (a test that must read the
// page its own way, not through Playwright's script calls, reads it with its own `read`).
export async function pollUntil(page, read, what, want, timeout = 10000) {
  let got;
  for (const end = Date.now() + timeout; Date.now() < end; await page.waitForTimeout(50))
    if ((got = await read(what)) === want) return;
  assert.fail(`${what} is ${got}, waited for ${want}`);
}

// Polls a script-mode expression until it prints `want`.
export const until = (page, expr, want, timeout = 10000) =>
  pollUntil(page, (e) => evaluate(page, e), expr, want, timeout);

// Polls a script-mode expression until it prints `want`, for at most `frames` of the game's
// frames: a bound by the game's own progress, so that a loaded machine, which runs the game
// slower, waits longer.
export async function untilFrames(page, expr, want, frames = 600) {
  const from = Number(await evaluate(page, 'frame'));
  let got;
  while ((got = await evaluate(page, expr)) !== want) {
    const now = Number(await evaluate(page, 'frame'));
    if (now - from > frames) assert.fail(`${expr} is ${got} after ${now - from} frames, waited for ${want}`);
    await page.waitForTimeout(30);
  }
}

// From the main menu to level 1 running, its tutorial closed.
export async function menuToLevel1(page) {
  await page.waitForTimeout(500);  // the menu's entrance
  await tap(page, at.select);
  await until(page, 'scene', '"Nivel 1"');
  await until(page, 'MapManager.TutorialCartel.param.Open', 'true');
  await page.waitForTimeout(600);  // the panel's entrance
  await tap(page, at.tutorialOk);
  await until(page, 'LevelManager.Habilitado', 'true');
}

// To level 1 running, its tutorial closed: from a fresh start at `url`, or, without one, from
// the page as it has loaded (a test that prepares the page first).
export async function intoLevel(page, url) {
  if (url) {
    await page.goto(url);
    await started(page);
  }
  await until(page, 'scene', '"Language"');
  await tap(page, at.english);
  await until(page, 'scene', '"MainMenu"');
  await menuToLevel1(page);
}

// Waits until the game has drawn its first frame.
export async function started(page) {
  await page.waitForFunction(() => window.laneDash && window.laneDash.frameCount > 0, null,
                             {timeout: 20000});
}

// Where the controls are, in CSS pixels of the 360 x 640 viewport (the 1080 x 1920 canvas / 3).
export const at = {
  english: [180, 236],
  spanish: [180, 310],
  select: [180, 583],
  tutorialOk: [180, 443],
  right: [300, 320],
  left: [60, 320],
};

export async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
}

// Frame figures in the page: animation-frame intervals and the game's own work per frame, over
// `ms` milliseconds.
export async function frameFigures(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    const hook = window.laneDash;
    const startCount = hook.frames.length;
    const intervals = [];
    let last = 0;
    const start = performance.now();
    const tick = (t) => {
      if (last) intervals.push(t - last);
      last = t;
      if (t - start < ms) requestAnimationFrame(tick);
      else done({intervals, work: hook.frames.slice(startCount), seconds: (t - start) / 1000});
    };
    requestAnimationFrame(tick);
  }), ms);
}

export function percentile(values, p) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}
