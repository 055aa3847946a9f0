// The hidden start and the two ways the window is revealed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { startApp, sleep } from './harness.mjs';

const binary = process.env.ZELMOR_FIXTURE;

// The host's fallback shows the window 8 s after set-up, which comes after the
// program started: a visibility answer that arrives before then must say hidden.
// On a machine so loaded that the answer comes later, the check says nothing.
async function hiddenBeforeTheFallback(app, started, t) {
  const visible = await app.invoke('plugin:window|is_visible');
  const at = Date.now() - started;
  if (at < 7800) assert.equal(visible, false, `shown ${at} ms after the start`);
  else t.diagnostic(`the visibility answer came ${at} ms after the start, too late to tell`);
}

test('the window stays hidden until the page calls janela_pronta, then is shown and focused', async (t) => {
  const started = Date.now();
  const app = await startApp({ binary });
  try {
    // the page has loaded and could have revealed the window by now
    await sleep(500);
    await hiddenBeforeTheFallback(app, started, t);
    // Hidden, the page is already laid out at the window's size.
    const [w, h] = await app.driver.executeScript('return [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio]');
    assert.deepEqual({ width: w, height: h }, await app.invoke('plugin:window|inner_size'));
    assert.equal(await app.invoke('janela_pronta'), null);
    assert.equal(await app.invoke('plugin:window|is_visible'), true);
    await app.driver.wait(async () => (await app.invoke('plugin:window|is_focused')) === true, 30000, 'not focused');
    assert.deepEqual(await app.invoke('plugin:window|inner_size'), { width: 1280, height: 800 });
    // A second call shows and focuses again and answers null again.
    assert.equal(await app.invoke('janela_pronta'), null);
  } finally {
    await app.close();
  }
});

test('without janela_pronta the window appears on its own about 8 s after set-up', async (t) => {
  const started = Date.now();
  const app = await startApp({ binary });
  try {
    await sleep(Math.max(0, 6000 - (Date.now() - started)));
    await hiddenBeforeTheFallback(app, started, t);
    await app.driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 60000, 'not shown');
    // never before the delay; how long after it depends on the machine
    const elapsed = Date.now() - started;
    assert.ok(elapsed >= 7500, `shown after ${elapsed} ms`);
    t.diagnostic(`shown ${elapsed} ms after the start`);
  } finally {
    await app.close();
  }
});

const program = process.env.ZELMOR_PROGRAM;
test('the program with its own page reveals the window by itself, with its icon', { skip: !program || !existsSync(program) }, async () => {
  const app = await startApp({ binary: program });
  try {
    // the page reveals it and focuses it; the host's fallback would not focus it
    await app.driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000, 'not shown');
    await app.driver.wait(async () => (await app.invoke('plugin:window|is_focused')) === true, 30000, 'not focused');
    assert.equal(await app.driver.getTitle(), 'Zelmor');
    // The window carries the program's icon at every size, each starting
    // with the mark's accent colour (0xAARRGGBB).
    const window = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', '^Zelmor$'], { encoding: 'utf8' }).trim().split('\n')[0];
    const prop = execFileSync('xprop', ['-id', window, '-f', '_NET_WM_ICON', '32c', ' = $0+\\n', '_NET_WM_ICON'],
      { encoding: 'utf8', maxBuffer: 64 << 20 });
    const values = (prop.split('=')[1] ?? '').split(',').map(Number);
    const sizes = [];
    for (let at = 0; at + 2 <= values.length; at += 2 + values[at] * values[at + 1]) {
      sizes.push(`${values[at]}x${values[at + 1]}`);
      assert.equal(values[at + 2], 0xff5980a6, `first pixel of ${sizes.at(-1)}`);
    }
    assert.deepEqual(sizes, ['16x16', '24x24', '32x32', '48x48', '64x64', '128x128', '256x256']);
  } finally {
    await app.close();
  }
});
