// The page's loading as a player meets it when something goes wrong: a file the server does not
// have, a browser without WebAssembly. The message is in the browser's language, the loading bar
// is gone, and Retry starts the game once the file is back.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {builtSite, open, phonePage, started} from '../browser.mjs';

let env;

before(async () => { env = await open(builtSite); });
after(async () => { await env?.close(); });

// What the page shows once it has given up: the message, the button, and whether any of the
// loading screen is left.
async function failure(page) {
  await page.waitForSelector('#failed', {timeout: 20000});
  return page.evaluate(() => ({
    text: document.querySelector('#failed p').textContent,
    retry: document.querySelector('#retry')?.textContent,
    loading: Boolean(document.querySelector('#loading, #bar')) ||
             document.body.innerText.includes('Loading'),
  }));
}

test('a data file the server lacks is told with a Retry, which starts the game once it is back',
     async () => {
  env.server.missing.add('/lanedash.data');
  try {
    const page = await phonePage(env.browser);
    await page.goto(env.url);
    const shown = await failure(page);
    assert.deepEqual(shown, {
      text: 'Lane Dash could not be downloaded. Check your connection and try again.',
      retry: 'Retry',
      loading: false,
    });
    // The reason is for the console, not the player.
    assert.ok(page.problems.some((p) => /lanedash\.data: 404/.test(p)), page.problems.join('\n'));
    env.server.missing.delete('/lanedash.data');
    page.problems.length = 0;
    await page.click('#retry');
    await started(page);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  } finally {
    env.server.missing.clear();
  }
});

test('a browser without WebAssembly is told so in its language', async () => {
  const page = await phonePage(env.browser, {locale: 'es-ES'});
  await page.addInitScript(() => { delete window.WebAssembly; });
  await page.goto(env.url);
  const shown = await failure(page);
  assert.match(shown.text, /^Este navegador no puede ejecutar Lane Dash: necesita WebAssembly/);
  assert.equal(shown.retry, 'Reintentar');
  assert.equal(shown.loading, false);
  await page.context().close();
});

test('a fault in the game\'s content stops it with a plain message; the details go to the console',
     async () => {
  const page = await phonePage(env.browser);
  // The first scene named in the data package changed to one that does not exist.
  await page.route((url) => url.pathname === '/lanedash.data', async (route) => {
    const response = await route.fetch();
    const body = Buffer.from(await response.body());
    const at = body.indexOf('"Language"');
    body.write('"Lxnguage"', at);
    await route.fulfill({response, body});
  });
  await page.goto(env.url);
  const shown = await failure(page);
  assert.deepEqual(shown, {
    text: 'Lane Dash stopped because of a problem with the game\'s files.',
    retry: 'Retry',
    loading: false,
  });
  assert.ok(page.problems.some((p) => /Lxnguage/.test(p)), page.problems.join('\n'));
  await page.context().close();
});
