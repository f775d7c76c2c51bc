// Saved progress in the browser: two pages of the game in one browser (two tabs, or the installed
// copy and a tab) keep each other's progress, and a browser that keeps nothing says so once.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {at, builtSite, evaluate, menuToLevel1, open, phonePage, started, tap, until,
        watched} from '../browser.mjs';

let env;

before(async () => { env = await open(builtSite); });
after(async () => { await env?.close(); });

const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('lanedash.prefs')));

// A second page in the same browser context (the same storage).
const secondPage = async (first) => watched(await first.context().newPage());

test('two pages of one browser keep each other\'s progress', async () => {
  // Page B: the older tab, opened first; the player chooses English there.
  const b = await phonePage(env.browser);
  await b.goto(env.url);
  await started(b);
  await until(b, 'scene', '"Language"');
  await tap(b, at.english);
  await until(b, 'scene', '"MainMenu"');

  // Page A: level 1 from the menu, its tutorial confirmed, a run to a record.
  const a = await secondPage(b);
  await a.goto(env.url);
  await started(a);
  await until(a, 'scene', '"MainMenu"');
  await menuToLevel1(a);
  await until(a, 'LevelManager.Habilitado', 'false', 30000);  // a row took the runner
  const record = async (page) => [await evaluate(page, 'prefs.int Lvl1SegRecord'),
                                  await evaluate(page, 'prefs.int Lvl1MsRecord')];
  for (const end = Date.now() + 10000; (await record(a))[0] === '0' && Date.now() < end;)
    await a.waitForTimeout(100);
  const kept = await record(a);
  assert.notDeepEqual(kept, ['0', '0'], 'a record was stored');

  // B heard of it without writing anything; the player goes back to it and moves the music
  // slider in its settings.
  await until(b, 'prefs.int Lvl1SegRecord', kept[0]);
  await b.bringToFront();
  assert.equal(await evaluate(b, 'prefs.int Tutorial'), '1');
  await b.evaluate(() => {
    window.laneDash.set('MenuManager.CarrilActual', 5);
    window.laneDash.call('MenuManager.PlayButton');
  });
  await until(b, 'scene', '"Settings"');
  await b.waitForTimeout(200);  // the screen's first frames: it shows the stored volumes
  assert.equal(await evaluate(b, 'SettingsManager.MusicBar.value'), '1');
  await b.evaluate(() => {
    window.laneDash.set('SettingsManager.MusicBar.value', 0.4);
    window.laneDash.call('SettingsManager.SetMusicVolume');
  });

  const saved = await stored(b);
  assert.equal(saved.ints.Lvl1SegRecord, Number(kept[0]));
  assert.equal(saved.ints.Lvl1MsRecord, Number(kept[1]));
  assert.equal(saved.ints.Tutorial, 1);
  assert.equal(saved.ints.Language, 0);
  assert.equal(saved.floats.MusicVolume, 0.4);
  await until(a, 'prefs.float MusicVolume', '0.4');  // and A hears of B's change
  for (const page of [a, b]) assert.deepEqual(page.problems, []);
  await b.context().close();
});

test('a browser that keeps nothing says so once, in the player\'s language', async () => {
  const page = await phonePage(env.browser);
  // Storage switched off, as a browser set to keep no site data does it.
  await page.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  });
  await page.goto(env.url);
  await started(page);
  await until(page, 'scene', '"Language"');
  assert.equal(await page.$('#save-note'), null, 'nothing said before anything is to be saved');
  await tap(page, at.spanish);
  await page.waitForSelector('#save-note', {timeout: 5000});
  assert.equal(await page.textContent('#save-note'),
               'El progreso no se puede guardar en este navegador.');
  await until(page, 'scene', '"MainMenu"');  // and the game plays on
  await page.waitForSelector('#save-note', {state: 'detached', timeout: 15000});
  await page.waitForTimeout(500);
  assert.equal(await page.$('#save-note'), null, 'said once');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
