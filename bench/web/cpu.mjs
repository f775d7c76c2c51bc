// CPU per second of play of the web build in headless Chromium (docs/benchmarks.md): the page
// as it ships (what opaque rectangles write over left out, still frames kept on the canvas)
// against the same page painting every frame whole (laneDash.paintEveryFrame(true), as the page
// did before), in one page, taking turns on each scene: the language screen and the main menu
// of a first visit, then each level in play (the runner out of harm's way), its pause menu and
// its death screen, as a returning player with every level open. CPU is
// every Chromium process's (the page's renderer, the GPU process compositing, the browser),
// read from /proc over the wall time; "renderer" is the page's process alone.
// Usage: node bench/web/cpu.mjs [SITE]   (default build/web/site; cd web && npm ci first)
//   LD_BENCH_SECONDS  seconds a turn (default 5)   LD_BENCH_ROUNDS  turns of each (default 3)
//   LD_BENCH_LEVELS   the levels played (default 1,2,3,4)
// Pin it to run beside other work: taskset -c 2,3 node bench/web/cpu.mjs
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';

import {at, builtSite, evaluate, menuToLevel1, open, phonePage, started, tap,
        until} from '../../web/browser.mjs';

const site = process.argv[2] || builtSite;
const seconds = Number(process.env.LD_BENCH_SECONDS || 5);
const rounds = Number(process.env.LD_BENCH_ROUNDS || 3);
const tick = 100;  // clock ticks a second (Linux's USER_HZ)

// CPU seconds so far of every process below this one, and of the renderers among them.
function cpuNow() {
  const parent = new Map(), used = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      used.set(Number(name), (Number(f[11]) + Number(f[12])) / tick);
    } catch { /* gone meanwhile */ }
  }
  const below = (pid) => {
    for (let p = parent.get(pid); p; p = parent.get(p)) if (p === process.pid) return true;
    return false;
  };
  let all = 0, renderer = 0;
  for (const [pid, s] of used) {
    if (!below(pid)) continue;
    all += s;
    try {
      if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) renderer += s;
    } catch { /* gone meanwhile */ }
  }
  return {all, renderer};
}

async function cpuPerSecond(page, ms) {
  const c0 = cpuNow(), t0 = performance.now();
  await page.waitForTimeout(ms);
  const c1 = cpuNow(), wall = (performance.now() - t0) / 1000;
  return {all: (c1.all - c0.all) * 1000 / wall, renderer: (c1.renderer - c0.renderer) * 1000 / wall};
}

// Each scene's turns: the shipped page and the page painting every frame, first in turn.
async function measure(page, scene, out) {
  for (let r = 0; r < rounds; ++r) {
    const turns = r % 2 ? ['every', 'kept'] : ['kept', 'every'];
    const got = {};
    for (const mode of turns) {
      await page.evaluate((on) => window.laneDash.paintEveryFrame(on), mode === 'every');
      await page.waitForTimeout(500);
      got[mode] = await cpuPerSecond(page, seconds * 1000);
    }
    out.push({scene, round: r, ...got});
    const f = (v) => v.toFixed(1);
    console.log(`${scene} round ${r}: kept ${f(got.kept.all)} ms/s (renderer ${
        f(got.kept.renderer)}), every frame ${f(got.every.all)} (renderer ${
        f(got.every.renderer)}), ratio ${(got.kept.all / got.every.all).toFixed(3)}`);
  }
  await page.evaluate(() => window.laneDash.paintEveryFrame(false));
}

// A level from the main menu: the carousel walked to it, then Select; its run in play (the
// runner out of harm's way), its pause menu, and its death screen once the runner meets a row.
async function playLevel(page, level, out) {
  const name = `Nivel ${level}`;
  for (let tries = 0; tries < 20; ++tries) {
    const lane = Number(await evaluate(page, 'MenuManager.CarrilActual'));
    if (lane === level - 1) break;
    await page.evaluate((op) => window.laneDash.call(op), lane < level - 1
        ? 'MenuManager.RightButtonPressed' : 'MenuManager.LeftButtonPressed');
    await page.waitForTimeout(900);  // the walk to the next lane
  }
  await tap(page, at.select);
  await until(page, 'scene', `"${name}"`);
  await until(page, 'LevelManager.Habilitado', 'true');  // the tutorial seen: none to close
  await page.evaluate(() =>
      window.laneDash.set('PersonajeController.object.collider.enabled', false));
  await measure(page, name, out);
  await page.evaluate(() => window.laneDash.call('LevelManager.PauseSystem'));
  await page.waitForTimeout(1000);  // the card's entrance
  await measure(page, `${name} pause`, out);
  await page.evaluate(() => window.laneDash.call('LevelManager.Resume'));
  await until(page, 'LevelManager.Habilitado', 'true');
  await page.evaluate(() =>
      window.laneDash.set('PersonajeController.object.collider.enabled', true));
  await until(page, 'LevelManager.Habilitado', 'false', 60000);
  await page.waitForTimeout(1500);
  await measure(page, `${name} death`, out);
  if (await evaluate(page, 'LevelManager.Habilitado') !== 'false')
    console.log(`(${name}'s death screen was left during its turns)`);
  await page.evaluate(() => window.laneDash.call('LevelManager.ExitButton'));
  await until(page, 'scene', '"MainMenu"', 20000);
  await page.waitForTimeout(1500);
}

const rows = [];
const env = await open(site);
try {
  // A first visit: the language screen, then the main menu.
  const first = await phonePage(env.browser);
  await first.goto(env.url);
  await started(first);
  await until(first, 'scene', '"Language"');
  await first.waitForTimeout(1000);
  await measure(first, 'Language', rows);
  await tap(first, at.english);
  await until(first, 'scene', '"MainMenu"');
  await first.waitForTimeout(1500);
  await measure(first, 'MainMenu', rows);
  await first.context().close();
  // A returning player, every level open (as bench/RealScenes.h plays them).
  const page = await phonePage(env.browser);
  await page.addInitScript(() => {
    if (localStorage.getItem('lanedash.prefs')) return;
    // Level 4's ending seen ("Achievement5", which the ending stores first): its first death
    // after 25 s would be the ending, not a death screen.
    const ints = {Tutorial: 1, Language: 0, Lvl2Unlocked: 1, Lvl3Unlocked: 1, Lvl4Unlocked: 1,
                  Achievement4: 1, Achievement5: 1};
    localStorage.setItem('lanedash.prefs', JSON.stringify({version: 1, ints, floats: {}}));
  });
  await page.goto(env.url);
  await started(page);
  await page.waitForTimeout(1000);
  if (await evaluate(page, 'scene') === '"Language"') await tap(page, at.english);
  await until(page, 'scene', '"MainMenu"');
  await page.waitForTimeout(1500);
  for (const level of (process.env.LD_BENCH_LEVELS || '1,2,3,4').split(',').map(Number))
    await playLevel(page, level, rows);
  await page.context().close();
} finally {
  await env.close();
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const span = (v) => `${Math.min(...v).toFixed(1)}–${Math.max(...v).toFixed(1)}`;
console.log(`\n${seconds} s turns, ${rounds} rounds; ms of CPU per second, median [best–worst]`);
console.log('| scene | every frame painted whole | shipped (kept, culled) | ratio |');
console.log('|---|---|---|---|');
for (const scene of [...new Set(rows.map((r) => r.scene))]) {
  const mine = rows.filter((r) => r.scene === scene);
  const every = mine.map((r) => r.every.all), kept = mine.map((r) => r.kept.all);
  const ratio = mine.map((r) => r.kept.all / r.every.all);
  console.log(`| ${scene} | ${median(every).toFixed(1)} [${span(every)}] | ${
      median(kept).toFixed(1)} [${span(kept)}] | ${median(ratio).toFixed(3)} [${
      Math.min(...ratio).toFixed(3)}–${Math.max(...ratio).toFixed(3)}] |`);
}
