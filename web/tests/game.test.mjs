// The web build in headless Chromium at a phone's 360 x 640 touch viewport: what a player on a
// phone does, read back through the page's test hook (script-mode expressions).
// LD_SITE names the built site (default build/web/site); LD_SHOTS, a folder for screenshots.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {at, builtSite, evaluate, frameFigures, intoLevel, open, phonePage, pollUntil, started, tap,
        until} from '../browser.mjs';

let env;

before(async () => { env = await open(builtSite); });
after(async () => { await env?.close(); });

async function shot(page, name) {
  if (process.env.LD_SHOTS) await page.screenshot({path: join(process.env.LD_SHOTS, name)});
}

// No console errors or uncaught exceptions on the page, then its context closes.
async function finish(page) {
  assert.deepEqual(page.problems, []);
  await page.context().close();
}

// The runner out of harm's way, so that the level plays on.
async function unharmed(page) {
  await page.evaluate(() => window.laneDash.set('PersonajeController.object.collider.enabled', false));
}

test('the page loads without errors, shows the language screen, then the menu', async () => {
  const page = await phonePage(env.browser);
  await page.goto(env.url);
  await started(page);
  await until(page, 'scene', '"Language"');
  // The canvas fills the page at the phone's pixel ratio, and the page neither scrolls nor zooms.
  const layout = await page.evaluate(() => {
    const c = document.querySelector('canvas');
    return {width: c.width, height: c.height, touch: getComputedStyle(c).touchAction,
            overflow: getComputedStyle(document.body).overflow,
            viewport: document.querySelector('meta[name=viewport]').content};
  });
  assert.deepEqual([layout.width, layout.height], [720, 1280]);
  assert.equal(layout.touch, 'none');
  assert.equal(layout.overflow, 'hidden');
  assert.match(layout.viewport, /user-scalable=no/);
  await page.waitForTimeout(500);
  await shot(page, 'language-360x640.png');
  await tap(page, at.english);
  await until(page, 'scene', '"MainMenu"');
  await until(page, 'prefs.int Language', '0');
  await page.waitForTimeout(800);
  await shot(page, 'menu-360x640.png');
  await finish(page);
});

test('sound runs from the end of the first touch, as a phone allows it', async () => {
  const page = await phonePage(env.browser);
  // Only raw CDP reads the page here: Playwright's own script calls count as a user's gesture,
  // which would let sound start without any touch.
  const cdp = await page.context().newCDPSession(page);
  const read = async (expression) =>
    (await cdp.send('Runtime.evaluate', {expression, returnByValue: true})).result.value;
  const poll = (expression, want) => pollUntil(page, read, expression, want, 20000);
  await page.goto(env.url);
  await poll('window.laneDash && window.laneDash.frameCount > 0 && window.laneDash.eval("scene")',
             '"Language"');
  await page.waitForTimeout(500);  // the screen's entrance
  assert.equal(await read('window.laneDash.audio()'), 'suspended');
  const [x, y] = at.english;
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await poll('window.laneDash.eval("scene")', '"MainMenu"');
  await poll('window.laneDash.audio()', 'running');
  assert.equal(await read('window.laneDash.audioRate()'), 48000, 'the clips\' rate');
  await finish(page);
});

test('a tap on the right half dashes the runner once, and it comes back', async () => {
  const page = await phonePage(env.browser);
  await intoLevel(page, env.url);
  await unharmed(page);
  await until(page, 'PersonajeController.CarrilActual', '1');
  // Every lane the runner is in, frame by frame, while the tap happens.
  const watch = page.evaluate(() => new Promise((done) => {
    const lanes = [];
    const end = performance.now() + 1500;
    const tick = (t) => {
      const lane = window.laneDash.eval('PersonajeController.CarrilActual');
      if (lanes[lanes.length - 1] !== lane) lanes.push(lane);
      if (t < end) requestAnimationFrame(tick);
      else done(lanes);
    };
    requestAnimationFrame(tick);
  }));
  await page.waitForTimeout(100);
  await tap(page, at.right);
  assert.deepEqual(await watch, ['1', '2', '1']);
  await shot(page, 'level-360x640.png');
  await finish(page);
});

test('a level runs on the browser\'s animation frames, its clock keeping their time', async () => {
  const page = await phonePage(env.browser);
  await intoLevel(page, env.url);
  await unharmed(page);
  const clockBefore = Number(await evaluate(page, 'time'));
  const f = await frameFigures(page, 3000);
  const clockAfter = Number(await evaluate(page, 'time'));
  // The level's clock follows the frames' own time (how many frames come, and how fast, is
  // the benchmark's business: web/bench.mjs).
  assert.ok(f.intervals.length > 0);
  assert.ok(Math.abs(clockAfter - clockBefore - f.seconds) < 0.5, `${clockAfter - clockBefore} s`);
  assert.equal(await evaluate(page, 'LevelManager.Habilitado'), 'true');
  await finish(page);
});

test('a level keeps the screen on, a dash and a death vibrate; pause lets the screen sleep',
     async () => {
  const page = await phonePage(env.browser);
  // Every vibration the game asks for, and a wake lock that the headless browser grants.
  await page.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
    const lock = () => Object.assign(new EventTarget(), {
      released: false,
      release() { this.released = true; this.dispatchEvent(new Event('release'));
                  return Promise.resolve(); },
    });
    Object.defineProperty(navigator, 'wakeLock',
                          {value: {request: () => Promise.resolve(lock())}});
  });
  await page.goto(env.url);
  await started(page);
  assert.equal(await page.evaluate(() => window.laneDash.awake()), false);  // not in a menu
  await intoLevel(page);
  await page.waitForFunction(() => window.laneDash.awake());
  await page.evaluate(() => { window.vibrations.length = 0; });
  await tap(page, at.right);
  await page.waitForFunction(() => window.vibrations.length > 0);
  assert.deepEqual(await page.evaluate(() => window.vibrations), [15]);
  await until(page, 'LevelManager.Habilitado', 'false', 30000);  // the runner meets a row
  assert.ok((await page.evaluate(() => window.vibrations)).includes(200));
  await page.evaluate(() => window.laneDash.call('LevelManager.PauseSystem'));
  await page.waitForFunction(() => !window.laneDash.awake());
  await finish(page);
});

test('no vibration when the effects are silent', async () => {
  const page = await phonePage(env.browser);
  await page.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
  });
  await intoLevel(page, env.url);
  // As an effects volume of 0 in the settings leaves the runner's own sounds.
  assert.equal(await page.evaluate(
      () => window.laneDash.set('PersonajeController.object.audio.volume', 0)), 'true');
  await tap(page, at.right);
  await until(page, 'PersonajeController.CarrilActual', '2');
  await until(page, 'LevelManager.Habilitado', 'false', 30000);
  assert.deepEqual(await page.evaluate(() => window.vibrations), []);
  await finish(page);
});

test('a phone turned sideways covers the game with a note and pauses the level', async () => {
  const page = await phonePage(env.browser);
  await intoLevel(page, env.url);
  await until(page, 'PauseButton.Available()', 'true');
  await page.waitForTimeout(200);
  assert.equal(await page.isVisible('#turn'), false);
  await page.setViewportSize({width: 640, height: 360});
  await page.waitForSelector('#turn', {state: 'visible'});
  assert.equal(await page.textContent('#turn'), 'Turn your phone upright to play');
  assert.equal(await evaluate(page, 'timeScale'), '0');
  assert.equal(await evaluate(page, 'LevelManager.PauseMenu.param.MenuOn'), 'true');
  await page.setViewportSize({width: 360, height: 640});
  await page.waitForSelector('#turn', {state: 'hidden'});
  assert.equal(await evaluate(page, 'timeScale'), '0');  // still paused until the player resumes
  await finish(page);
});

test('a settings slider takes a finger anywhere in a 48 CSS px band round its bar', async () => {
  const page = await phonePage(env.browser);
  await page.goto(env.url);
  await started(page);
  await tap(page, at.english);
  await until(page, 'scene', '"MainMenu"');
  // Straight to the settings screen: lane 6 of the menu, as its switch loads it.
  await page.evaluate(() => window.laneDash.set('MenuManager.CarrilActual', 5));
  await page.evaluate(() => window.laneDash.call('LoadLevel.LoadNewLevel'));
  await until(page, 'scene', '"Settings"');
  await page.waitForTimeout(800);  // the screen's entrance
  // The music bar's middle: canvas y 345 above the centre, a third of that in CSS pixels; its
  // ends at 50 and 310 CSS px, the knob's travel a knob's radius inside them.
  const middle = 320 - 345 / 3;
  for (const [x, dy, want] of [[60, 23.5, '0'], [300, -23.5, '1']]) {
    await tap(page, [x, middle + dy]);
    await until(page, 'prefs.float MusicVolume', want);
  }
  await finish(page);
});

test('a browser has no store; the sandbox answers only when the address asks for it', async () => {
  for (const [query, isInit] of [['', '0'], ['?sandbox=1', '1']]) {
    const page = await phonePage(env.browser);
    await page.goto(env.url + query);
    await started(page);
    await tap(page, at.english);
    await until(page, 'scene', '"MainMenu"');
    await until(page, 'IAP_Purchase.isInit', isInit);
    await finish(page);
  }
});

test('hiding the tab pauses the level through its pause control', async () => {
  const page = await phonePage(env.browser);
  await intoLevel(page, env.url);
  await until(page, 'PauseButton.Available()', 'true');
  await page.waitForTimeout(200);  // the control follows at its next frame
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal(await evaluate(page, 'timeScale'), '0');
  assert.equal(await evaluate(page, 'LevelManager.PauseMenu.param.MenuOn'), 'true');
  await finish(page);
});

test('a reload keeps the chosen language and the record', async () => {
  const page = await phonePage(env.browser);
  await page.goto(env.url);
  await started(page);
  await tap(page, at.spanish);
  await until(page, 'scene', '"MainMenu"');
  await page.waitForTimeout(500);
  await tap(page, at.select);
  await until(page, 'scene', '"Nivel 1"');
  await until(page, 'MapManager.TutorialCartel.param.Open', 'true');
  await page.waitForTimeout(600);
  await tap(page, at.tutorialOk);
  // The runner stays in the centre lane until a row takes it: the run's time is the record.
  await until(page, 'LevelManager.Habilitado', 'true');
  await until(page, 'LevelManager.Habilitado', 'false', 30000);
  const record = async () => Number(await evaluate(page, 'prefs.int Lvl1SegRecord')) * 100 +
                             Number(await evaluate(page, 'prefs.int Lvl1MsRecord'));
  for (const end = Date.now() + 10000; (await record()) === 0 && Date.now() < end;)
    await page.waitForTimeout(100);
  const kept = await record();
  assert.ok(kept > 0, 'a record was stored');
  await page.reload();
  await started(page);
  await until(page, 'scene', '"MainMenu"');  // not the first launch any more
  assert.equal(await evaluate(page, 'prefs.int Language'), '1');
  assert.equal(await record(), kept);
  await finish(page);
});

test('damaged saved progress is kept aside and the backup loaded', async () => {
  const page = await phonePage(env.browser);
  const backup = '{"version": 1, "ints": {"FirstTimePlaying": 1, "Language": 1, "Lvl1SegRecord": 7}, ' +
                 '"floats": {}}';
  await page.addInitScript((backup) => {
    if (sessionStorage.getItem('seeded')) return;  // once, not at every load
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('lanedash.prefs', '{"version": 1, "ints": {');
    localStorage.setItem('lanedash.prefs.bak', backup);
  }, backup);
  const told = [];
  page.on('console', (m) => told.push(m.text()));
  await page.goto(env.url);
  await started(page);
  await until(page, 'scene', '"MainMenu"');
  assert.equal(await evaluate(page, 'prefs.int Lvl1SegRecord'), '7');
  const kept = await page.evaluate(() => localStorage.getItem('lanedash.prefs.corrupt-1'));
  assert.equal(kept, '{"version": 1, "ints": {');
  assert.ok(told.some((t) => /prefs: .*damaged.*corrupt-1/.test(t)), told.join('\n'));
  await finish(page);
});

test('any page shape and pixel ratio: the game is letterboxed and touches still land', async () => {
  const page = await phonePage(env.browser,
                               {viewport: {width: 1000, height: 600}, deviceScaleFactor: 1.5});
  await page.goto(env.url);
  await started(page);
  await until(page, 'scene', '"Language"');
  const size = await page.evaluate(() => [document.querySelector('canvas').width,
                                          document.querySelector('canvas').height]);
  assert.deepEqual(size, [1500, 900]);
  // The 9:16 game is 337.5 CSS pixels wide in the middle: English sits at 600 / 640 of its
  // height scaled to 600.
  await page.waitForTimeout(500);
  await tap(page, [500, at.english[1] * 600 / 640]);
  await until(page, 'scene', '"MainMenu"');
  await finish(page);
});
