// The development server (serve.mjs) on its own, without a browser: what it answers a request it
// cannot read, and how a browser revalidates what it has.
import assert from 'node:assert/strict';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {serve} from '../serve.mjs';

let server, port;
const dir = mkdtempSync(join(tmpdir(), 'lanedash-serve-'));
writeFileSync(join(dir, 'index.html'), '<!doctype html><title>Lane Dash</title>\n');

before(async () => {
  server = await serve(dir, 0);
  port = server.address().port;
});
after(() => new Promise((ok) => server.close(ok)));

// The raw path goes out as written, so a malformed one reaches the server.
function get(path, headers = {}) {
  return new Promise((ok, fail) => {
    const req = request({host: '127.0.0.1', port, path, headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({status: res.statusCode, headers: res.headers,
                              body: Buffer.concat(chunks).toString()}));
    });
    req.on('error', fail);
    req.setTimeout(5000, () => req.destroy(new Error(`${path}: no answer`)));
    req.end();
  });
}

test('a malformed address is answered 400, and the server goes on', async () => {
  for (const path of ['/%', '/%E0%A4%A', '/lanedash.%zz']) {
    assert.equal((await get(path)).status, 400, path);
  }
  const page = await get('/');
  assert.equal(page.status, 200);
  assert.match(page.body, /Lane Dash/);
});

test('a file the browser has is answered 304 by its tag or its date, a changed one afresh', async () => {
  const first = await get('/');
  assert.ok(first.headers.etag && first.headers['last-modified']);
  assert.equal(first.headers['cache-control'], 'no-cache');
  const cases = [
    [{'If-None-Match': first.headers.etag}, 304],
    [{'If-None-Match': `"other", ${first.headers.etag}`}, 304],
    [{'If-None-Match': '"other"'}, 200],
    [{'If-Modified-Since': first.headers['last-modified']}, 304],
    // gzipped bytes are another representation: the plain one's tag does not stand for them
    [{'If-None-Match': first.headers.etag, 'Accept-Encoding': 'gzip'}, 200],
  ];
  for (const [headers, status] of cases) {
    assert.equal((await get('/', headers)).status, status, JSON.stringify(headers));
  }
  writeFileSync(join(dir, 'index.html'), '<!doctype html><title>Lane Dash 2</title>\n');
  const changed = await get('/', {'If-None-Match': first.headers.etag});
  assert.equal(changed.status, 200);
  assert.notEqual(changed.headers.etag, first.headers.etag);
});

test('a file the server is told it lost is answered 404 until it is back', async () => {
  server.missing.add('/index.html');
  assert.equal((await get('/index.html')).status, 404);
  server.missing.delete('/index.html');
  assert.equal((await get('/index.html')).status, 200);
});
