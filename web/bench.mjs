// The web build's figures next to the desktop build's (docs/benchmarks.md):
//   download size   wasm + js + data (+ the font) gzipped, as the server sends them
//   first frame     page navigation to the first frame drawn, headless Chromium (median of 5)
//   level frames    animation-frame intervals and the game's work per frame over 10 s of level 1
//   visits          bytes the server sends on a first visit (the page's downloads and the
//                   service worker's copies) and on a second; first frame on a repeat visit with
//                   the network off (median of 5)
// Usage: node web/bench.mjs [SITE...]   (default build/web/site, and build/websdl/site, the SDL
// route of bench/web/sdl-route/build.sh, when it is there)
// The desktop's figures come from a Release build in build/bench (cmake -S . -B build/bench
// -DCMAKE_BUILD_TYPE=Release -DLD_TESTS=OFF && cmake --build build/bench): the game's binary,
// stripped, with content and font; launch to the first frame drawn (SDL's dummy video, the
// process timed to its exit after that frame); bench_level_frame for level 1's frames.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, readdirSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {at, frameFigures, open, percentile, phonePage, started, tap} from './browser.mjs';

const root = new URL('..', import.meta.url).pathname;
const sites = process.argv.slice(2);
if (!sites.length) {
  sites.push(join(root, 'build/web/site'));
  if (existsSync(join(root, 'build/websdl/site/lanedash.wasm'))) sites.push(join(root, 'build/websdl/site'));
}

function downloadBytes(site) {
  let raw = 0, gz = 0;
  for (const f of readdirSync(site)) {
    if (!/\.(wasm|js|data|ttf|html)$/.test(f)) continue;
    const body = readFileSync(join(site, f));
    raw += body.length;
    gz += gzipSync(body, {level: 9}).length;
  }
  return {raw, gz};
}

const ms = (v) => v.toFixed(1);

async function measure(site) {
  const env = await open(site);
  try {
    const first = [];
    for (let i = 0; i < 5; ++i) {
      const page = await phonePage(env.browser);
      await page.goto(env.url);
      await started(page);
      first.push(await page.evaluate(() => window.laneDash.firstFrameAt));
      await page.context().close();
    }
    const page = await phonePage(env.browser);
    await page.goto(env.url);
    await started(page);
    await page.waitForTimeout(800);
    await tap(page, at.english);
    await page.waitForTimeout(1500);
    await tap(page, at.select);
    await page.waitForTimeout(2000);
    await tap(page, at.tutorialOk);
    await page.waitForTimeout(1000);
    // The shipped build keeps the runner out of harm's way, so the whole run is play.
    await page.evaluate(() => window.laneDash.set &&
                              window.laneDash.set('PersonajeController.object.collider.enabled', false));
    const f = await frameFigures(page, 10000);
    await page.context().close();
    return {first: percentile(first, 50), ...f};
  } finally {
    await env.close();
  }
}

// The installed game's visits, in one browser context as a phone keeps it.
async function visits(site) {
  const env = await open(site);
  try {
    const page = await phonePage(env.browser);
    let sent = env.server.sent;
    await page.goto(env.url);
    await started(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               {timeout: 30000});
    await page.waitForTimeout(1000);  // anything still on its way
    const firstVisit = env.server.sent - sent;
    sent = env.server.sent;
    await page.reload();
    await started(page);
    await page.waitForTimeout(1000);
    const secondVisit = env.server.sent - sent;
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    const offline = [];
    for (let i = 0; i < 5; ++i) {
      await page.reload();
      await started(page);
      offline.push(await page.evaluate(() => window.laneDash.firstFrameAt));
    }
    await page.context().close();
    return {firstVisit, secondVisit, offlineFirst: percentile(offline, 50)};
  } finally {
    await env.close();
  }
}

function filesUnder(dir) {
  return readdirSync(dir).flatMap((f) => {
    const p = join(dir, f);
    return statSync(p).isDirectory() ? filesUnder(p) : [p];
  });
}

function desktop() {
  const bin = join(root, 'build/bench/src/lanedash');
  const bench = join(root, 'build/bench/bench/bench_level_frame');
  if (!existsSync(bin) || !existsSync(bench)) return;
  const tmp = mkdtempSync(join(tmpdir(), 'lanedash-bench-'));
  execFileSync('strip', ['-o', join(tmp, 'lanedash'), bin]);
  const cache = readFileSync(join(root, 'build/bench/CMakeCache.txt'), 'utf8');
  const font = /^LD_FONT_FILE:FILEPATH=(.*)$/m.exec(cache)[1];
  let gz = 0, raw = 0;
  for (const f of [join(tmp, 'lanedash'), font, ...filesUnder(join(root, 'content'))]) {
    const body = readFileSync(f);
    raw += body.length;
    gz += gzipSync(body, {level: 9}).length;
  }
  const env = {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'};
  const launches = [];
  for (let i = 0; i < 5; ++i) {
    const t0 = performance.now();
    execFileSync(bin, ['--frames', '1', '--prefs', join(tmp, 'prefs.json')], {env, stdio: 'ignore'});
    launches.push(performance.now() - t0);
  }
  const out = execFileSync(bench, ['--benchmark_format=json'], {env, encoding: 'utf8'});
  const b = JSON.parse(out).benchmarks[0];
  console.log('desktop (build/bench, Release)');
  console.log(`  download: ${(gz / 1e6).toFixed(2)} MB gzipped (${(raw / 1e6).toFixed(2)} MB raw; ` +
              'binary without its shared libraries, content, font)');
  console.log(`  first frame: ${ms(percentile(launches, 50))} ms from launch (median of 5)`);
  console.log(`  level 1 frame, 720 x 1280 software renderer: p50 ${ms(b.p50_ms)} p95 ${ms(b.p95_ms)}` +
              ` p99 ${ms(b.p99_ms)} ms`);
}

desktop();
for (const site of sites) {
  const size = downloadBytes(site);
  const m = await measure(site);
  const long = m.intervals.filter((v) => v > 25).length;
  console.log(`${site}`);
  console.log(`  download: ${(size.gz / 1e6).toFixed(2)} MB gzipped (${(size.raw / 1e6).toFixed(2)} MB raw)`);
  console.log(`  first frame: ${ms(m.first)} ms after navigation (median of 5)`);
  console.log(`  level 1, ${m.intervals.length} frames in ${m.seconds.toFixed(1)} s ` +
              `(${(m.intervals.length / m.seconds).toFixed(1)} fps): interval p50 ${ms(percentile(m.intervals, 50))}` +
              ` p95 ${ms(percentile(m.intervals, 95))} p99 ${ms(percentile(m.intervals, 99))} ms, ` +
              `${long} over 25 ms`);
  if (existsSync(join(site, 'sw.js'))) {
    const v = await visits(site);
    console.log(`  visits: first ${(v.firstVisit / 1e6).toFixed(2)} MB sent, second ` +
                `${(v.secondVisit / 1e3).toFixed(1)} kB; first frame offline on a repeat visit ` +
                `${ms(v.offlineFirst)} ms (median of 5)`);
  }
  console.log(`    game work per frame: p50 ${ms(percentile(m.work, 50))} p95 ${ms(percentile(m.work, 95))}` +
              ` p99 ${ms(percentile(m.work, 99))} max ${ms(Math.max(...m.work))} ms`);
}
