// The built site follows its sources: an edited page reaches it at the next build, as
// tools/web.sh --build-only runs it. Needs the web build's tree (LD_WEB_BUILD, default build/web).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync, statSync, utimesSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';

const root = new URL('../..', import.meta.url).pathname;
const build = process.env.LD_WEB_BUILD || join(root, 'build/web');

test('an edited page reaches the site at the next build', {skip: !existsSync(build)}, () => {
  const source = join(root, 'web/index.html');
  const built = join(build, 'site/index.html');
  const edited = new Date(Math.max(Date.now(), statSync(built).mtimeMs + 2000));
  utimesSync(source, edited, edited);  // as an editor's save leaves it
  execFileSync('cmake', ['--build', build, '--target', 'lanedash_web_site'], {stdio: 'pipe'});
  assert.ok(statSync(built).mtimeMs >= edited.getTime(), 'the site has the page as edited');
  const title = /<title>.*<\/title>/.exec(readFileSync(source, 'utf8'))[0];
  assert.ok(readFileSync(built, 'utf8').includes(title));
});
