// What the page paints. The game leaves out of a frame what opaque rectangles write over (the
// clear under a level's lanes, the dim under the pause card), keeps a frame that would paint the
// very same picture on the canvas instead of painting it again, and paints a frame where a few
// small things changed only there (the death screen's border); the canvas shows the same pixels
// as a frame painted whole, on the menus, in level play, paused and on the death screen.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {at, builtSite, evaluate, menuToLevel1, open, phonePage, started, tap,
        until} from '../browser.mjs';

let env;

before(async () => { env = await open(builtSite); });
after(async () => { await env?.close(); });

// The canvas as the game left it, then its frame painted again leaving out what is written over
// and painted whole, with no game frame between: each as a SHA-256 of its pixels, and how many
// pixels differ from the one before.
async function threeWays(page) {
  return page.evaluate(async () => {
    const canvas = document.querySelector('canvas');
    const ctx = canvas.getContext('2d');
    const read = () => ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    const shots = [read()];
    window.laneDash.repaint(true);
    shots.push(read());
    window.laneDash.repaint(false);
    shots.push(read());
    const hex = async (p) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', p)),
                                        (b) => b.toString(16).padStart(2, '0')).join('');
    const differing = (a, b) => {
      let n = 0;
      for (let i = 0; i < a.length; i += 4)
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
      return n;
    };
    return {shown: await hex(shots[0]), culled: await hex(shots[1]), whole: await hex(shots[2]),
            differing: [differing(shots[0], shots[1]), differing(shots[1], shots[2])]};
  });
}

async function samePicture(page, what) {
  const h = await threeWays(page);
  assert.deepEqual(h.differing, [0, 0], `${what}: pixels differ (shown/culled, culled/whole)`);
  assert.equal(h.culled, h.shown, `${what}: the shown frame is not the frame painted again`);
  assert.equal(h.whole, h.culled, `${what}: painted whole, the frame is not the same picture`);
  return h.shown;
}

// Frames the canvas kept (or, with `inPart`, painted only where they changed) over `ms`
// milliseconds.
async function keptOver(page, ms, inPart = false) {
  const count = () => page.evaluate((p) => p ? window.laneDash.framesInPart()
                                             : window.laneDash.framesKept(), inPart);
  const before = await count();
  await page.waitForTimeout(ms);
  return (await count()) - before;
}

test('every screen and level frame is the same picture with what is written over left out',
     async () => {
  const page = await phonePage(env.browser);
  await page.goto(env.url);
  await started(page);
  await until(page, 'scene', '"Language"');
  await page.waitForTimeout(800);
  await samePicture(page, 'the language screen');
  assert.ok(await keptOver(page, 500) > 10, 'a still language screen is painted again');
  await tap(page, at.english);
  await until(page, 'scene', '"MainMenu"');
  await page.waitForTimeout(1200);
  await samePicture(page, 'the main menu');
  await menuToLevel1(page);
  await page.evaluate(() =>
      window.laneDash.set('PersonajeController.object.collider.enabled', false));
  const frames = new Set();
  for (let i = 0; i < 3; ++i) {
    await page.waitForTimeout(400);
    frames.add(await samePicture(page, `level 1, frame ${i}`));
  }
  assert.ok(frames.size >= 2, 'level play did not move between the frames compared');
  assert.equal(await keptOver(page, 300), 0, 'a level in play kept a frame');
  await page.evaluate(() => window.laneDash.call('LevelManager.PauseSystem'));
  await page.waitForTimeout(1000);  // the card's entrance
  await samePicture(page, 'the pause menu');
  assert.ok(await keptOver(page, 500) > 10, 'a still pause menu is painted again');
  await page.evaluate(() => window.laneDash.call('LevelManager.Resume'));
  await until(page, 'LevelManager.Habilitado', 'true');
  await page.evaluate(() =>
      window.laneDash.set('PersonajeController.object.collider.enabled', true));
  await until(page, 'LevelManager.Habilitado', 'false', 30000);  // the runner meets a row
  await page.waitForTimeout(1500);
  await samePicture(page, 'the death screen');
  // Its border changes colour every frame: only the border is painted.
  assert.ok(await keptOver(page, 500, true) > 10, 'the death screen is painted whole');
  await samePicture(page, 'the death screen, painted where it changed');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('painted whole every frame, the game shows what it shows with frames kept', async () => {
  const page = await phonePage(env.browser);
  await page.goto(env.url);
  await started(page);
  await until(page, 'scene', '"Language"');
  await page.waitForTimeout(800);
  const kept = await samePicture(page, 'the language screen, frames kept');
  await page.evaluate(() => window.laneDash.paintEveryFrame(true));
  assert.equal(await keptOver(page, 400), 0, 'a frame was kept while every frame is painted');
  assert.equal(await samePicture(page, 'the language screen, every frame painted'), kept);
  await page.evaluate(() => window.laneDash.paintEveryFrame(false));
  assert.ok(await keptOver(page, 400) > 5);
  assert.equal(await evaluate(page, 'scene'), '"Language"');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
