// A game controller in the browser (the Gamepad API, here a stand-in pad the page reads as the
// browser's own) and the browser's "reduce motion" setting, read back through the page's test
// hook (script-mode expressions).
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {builtSite, evaluate, intoLevel, open, phonePage, started, until, untilFrames}
    from '../browser.mjs';

let env;

before(async () => { env = await open(builtSite); });
after(async () => { await env?.close(); });

// A standard-layout pad that navigator.getGamepads hands out while it is plugged in.
function standInPad() {
  const pad = {
    index: 0, id: 'stand-in pad', connected: true, mapping: 'standard', timestamp: 0,
    buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
    axes: [0, 0, 0, 0],
  };
  window.testPad = {
    plugged: false,
    set(button, down) {
      pad.buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
      pad.timestamp += 1;
    },
  };
  Object.defineProperty(navigator, 'getGamepads', {
    value: () => (window.testPad.plugged ? [pad] : []),
  });
}

const plug = (page, on) => page.evaluate((v) => { window.testPad.plugged = v; }, on);
const button = (page, b, down) => page.evaluate(([i, d]) => window.testPad.set(i, d), [b, down]);
const kDpadRight = 15, kStart = 9;

// Down until the game has read it (it reads the pads at the start of each frame: two whole
// frames counted since), then up. Waited for by the game's frames, however long they take.
async function press(page, b) {
  await button(page, b, true);
  const frame = Number(await evaluate(page, 'frame'));
  while (Number(await evaluate(page, 'frame')) <= frame + 1) await page.waitForTimeout(30);
  await button(page, b, false);
}

// Every wait below is on the game's state and frames; the test's bound only keeps a stuck page
// from holding the run.
test('a controller dashes, pauses and resumes, and pulled out it pauses the level',
     {timeout: 300000}, async () => {
  const page = await phonePage(env.browser);
  await page.addInitScript(standInPad);
  await intoLevel(page, env.url);
  // Play has begun once the cover lets the pause button act.
  await untilFrames(page, 'LevelManager.ScreenTransition.param.Pause', '1');
  await page.evaluate(() => window.laneDash.set('PersonajeController.object.collider.enabled', false));

  await plug(page, true);
  await button(page, kDpadRight, true);
  await untilFrames(page, 'PersonajeController.CarrilActual', '2');
  await button(page, kDpadRight, false);
  await untilFrames(page, 'PersonajeController.CarrilActual', '1');

  // Start, as every button, acts when it is let go.
  await press(page, kStart);
  await untilFrames(page, 'timeScale', '0');
  await untilFrames(page, 'LevelManager.PauseMenu.param.MenuOn', 'true');
  await press(page, kStart);
  await untilFrames(page, 'timeScale', '1');
  // A pad pulled out pauses the level through its pause button, once that takes presses again.
  await untilFrames(page, 'PauseButton.object.Button.interactable', 'true');

  await plug(page, false);
  await untilFrames(page, 'timeScale', '0');
  await untilFrames(page, 'LevelManager.PauseMenu.param.MenuOn', 'true');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('the browser asking for less motion starts the game with reduced motion', async () => {
  const page = await phonePage(env.browser, {reducedMotion: 'reduce'});
  await page.goto(env.url);
  await started(page);
  await until(page, 'prefs.int ReduceMotion', '1');
  const plain = await phonePage(env.browser);
  await plain.goto(env.url);
  await started(plain);
  assert.equal(await evaluate(plain, 'prefs.int ReduceMotion'), '0');
  assert.deepEqual([...page.problems, ...plain.problems], []);
  await page.context().close();
  await plain.context().close();
});
