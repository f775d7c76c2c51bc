// Serves the built page on 127.0.0.1 for a phone on the same machine (through a tunnel, see the
// README), a desktop browser, and the browser tests. Files are sent gzipped when the browser
// takes it, with an ETag and Last-Modified that a browser checks at every load ("no-cache"):
// an unchanged file is answered 304 without its body, and a rebuilt game is what the next
// reload gets.
//   node web/serve.mjs DIR [--port N]
import {createServer} from 'node:http';
import {createHash} from 'node:crypto';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {gzipSync} from 'node:zlib';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// The file's bytes, gzipped bytes and tag, read again only when the file changes.
const kept = new Map();
async function load(file) {
  const info = await stat(file);
  if (!info.isFile()) throw new Error(`${file}: not a file`);
  const key = `${info.mtimeMs}:${info.size}`;
  let entry = kept.get(file);
  if (!entry || entry.key !== key) {
    const body = await readFile(file);
    const tag = createHash('sha256').update(body).digest('base64url').slice(0, 27);
    entry = {key, body, gzipped: null, tag, modified: info.mtime.toUTCString()};
    kept.set(file, entry);
  }
  return entry;
}

// Resolves to the server, listening; `port` 0 picks a free one (server.address().port).
// `server.missing` holds site paths ("/lanedash.data") to answer 404 for, as a server that lost
// them would (the browser tests' failed downloads); `server.sent` counts the body bytes sent
// (the benchmark's transfer figures).
export function serve(dir, port = 8080) {
  const root = resolve(dir);
  const missing = new Set();
  const server = createServer((req, res) => {
    answer(root, missing, req, res)
      .then((bytes) => { server.sent += bytes || 0; }).catch((e) => {  // one request's trouble never stops the server
      console.error(`serve: ${req.url}: ${e.message}`);
      if (!res.headersSent) res.writeHead(500, {'Content-Type': 'text/plain'});
      res.end();
    });
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.missing = missing;
    server.sent = 0;
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

async function answer(root, missing, req, res) {
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {  // a malformed address ("/%"): the request's fault, not the server's
    res.writeHead(400, {'Content-Type': 'text/plain'}).end('bad request\n');
    return;
  }
  const file = normalize(join(root, path === '/' ? 'index.html' : path));
  if (file !== root && !file.startsWith(root + sep)) {  // nothing outside the site
    res.writeHead(403).end();
    return;
  }
  let entry;
  try {
    if (missing.has(path)) throw new Error(`${path}: missing`);
    entry = await load(file);
  } catch {
    res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
    return;
  }
  const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
  // The gzipped bytes are another representation, so they have a tag of their own.
  const tag = `"${entry.tag}${gzip ? '-gz' : ''}"`;
  const headers = {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'ETag': tag,
    'Last-Modified': entry.modified,
    'Vary': 'Accept-Encoding',
  };
  const match = req.headers['if-none-match'];
  if (match ? match.split(/\s*,\s*/).includes(tag) || match === '*'
            : req.headers['if-modified-since'] === entry.modified) {
    res.writeHead(304, headers).end();
    return;
  }
  let body = entry.body;
  if (gzip) {
    entry.gzipped ??= gzipSync(body, {level: 9});
    body = entry.gzipped;
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  const head = req.method === 'HEAD';
  res.writeHead(200, headers).end(head ? undefined : body);
  return head ? 0 : body.length;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--port');
  const port = at >= 0 ? Number(args[at + 1]) : 8080;
  const dir = args.find((a, i) => !a.startsWith('--') && (at < 0 || i !== at + 1));
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs DIR [--port N]');
    process.exit(2);
  }
  serve(dir, port).then(
      (s) => console.log(`Lane Dash: http://127.0.0.1:${s.address().port}/ (Ctrl+C stops)`),
      (e) => { console.error(`cannot serve on 127.0.0.1:${port}: ${e.message}`); process.exit(1); });
}
