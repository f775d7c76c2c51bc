// Finishes the web build's site after the link has put lanedash.js, .wasm and .data there: the
// font, and the page with the size of every file it downloads (for its one progress bar).
// The build runs it whenever the page, the font or the linked game changes.
//   node web/site.mjs SITE FONT
import {copyFileSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const web = dirname(fileURLToPath(import.meta.url));
const [site, font] = process.argv.slice(2);
if (!site || !font) {
  console.error('usage: node web/site.mjs SITE FONT');
  process.exit(2);
}

copyFileSync(font, join(site, 'font.ttf'));

const downloads = ['lanedash.wasm', 'lanedash.data', 'font.ttf', 'lanedash.js'];
const sizes = downloads.map((f) => `'${f}': ${statSync(join(site, f)).size}`).join(', ');
const page = readFileSync(join(web, 'index.html'), 'utf8');
if (!page.includes('{/*files*/}')) {
  console.error('web/index.html: no {/*files*/} for the sizes of the downloads');
  process.exit(1);
}
writeFileSync(join(site, 'index.html'), page.replace('{/*files*/}', `{${sizes}}`));
