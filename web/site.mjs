// Finishes the web build's site after the link has put lanedash.js, .wasm and .data there: the
// font; the icons (drawn by tools/make-icons.py) and the web app manifest; the page with the
// size of every file it downloads (for its one progress bar); and the service worker with the
// list of the build's files and a version that is a hash of them, so that a changed file makes
// a new version and an unchanged build none. The build runs it whenever any of these or the
// linked game changes.
//   node web/site.mjs SITE FONT ICONS   (ICONS: the folder make-icons.py wrote)
import {createHash} from 'node:crypto';
import {copyFileSync, mkdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const web = dirname(fileURLToPath(import.meta.url));
const [site, font, icons] = process.argv.slice(2);
if (!site || !font || !icons) {
  console.error('usage: node web/site.mjs SITE FONT ICONS');
  process.exit(2);
}

// `body` (of `source`, a file of web/) with each mark replaced by its text.
function filled(source, body, marks) {
  for (const [mark, text] of Object.entries(marks)) {
    if (!body.includes(mark)) {
      console.error(`web/${source}: no ${mark} to fill in`);
      process.exit(1);
    }
    body = body.replace(mark, text);
  }
  return body;
}
const fill = (source, marks) =>
  writeFileSync(join(site, source), filled(source, readFileSync(join(web, source), 'utf8'), marks));

copyFileSync(font, join(site, 'font.ttf'));
copyFileSync(join(web, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
mkdirSync(join(site, 'icons'), {recursive: true});
const iconFiles = ['lanedash-192.png', 'lanedash-512.png', 'lanedash-maskable-512.png',
                   'lanedash.svg'];
for (const f of iconFiles) copyFileSync(join(icons, f), join(site, 'icons', f));

const downloads = ['lanedash.wasm', 'lanedash.data', 'font.ttf', 'lanedash.js'];
const sizes = downloads.map((f) => `'${f}': ${statSync(join(site, f)).size}`).join(', ');
// The page as hashed, without its own version (which it asks for its files by).
const page = filled('index.html', readFileSync(join(web, 'index.html'), 'utf8'),
                    {'{/*files*/}': `{${sizes}}`});

// Everything the game needs to start offline; "./" is the page, as the browser asks for it.
const kept = [...downloads, 'manifest.webmanifest', ...iconFiles.map((f) => `icons/${f}`)];
const hash = createHash('sha256');
hash.update('index.html\0').update(page);
for (const f of kept) hash.update(`${f}\0`).update(readFileSync(join(site, f)));
const version = hash.digest('hex').slice(0, 16);
writeFileSync(join(site, 'index.html'), filled('index.html', page, {'/*build*/': version}));
// The page's downloads at the addresses it asks for them by, so that the worker's copies come
// from what the browser already has (revalidated, not downloaded again).
const list = ['./', ...kept.map((f) => (downloads.includes(f) ? `${f}?build=${version}` : f))]
                 .map((f) => `'${f}'`).join(', ');
fill('sw.js', {'/*version*/': version, '[/*files*/]': `[${list}]`});
