// The hidden start and the two ways the window is revealed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { startApp, sleep } from './harness.mjs';

const binary = process.env.ZELMOR_FIXTURE;

test('the window stays hidden until the page calls janela_pronta, then is shown and focused', async () => {
  const app = await startApp({ binary });
  try {
    await sleep(500);
    assert.equal(await app.invoke('plugin:window|is_visible'), false);
    // Hidden, the page is already laid out at the window's size.
    const [w, h] = await app.driver.executeScript('return [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio]');
    assert.deepEqual({ width: w, height: h }, await app.invoke('plugin:window|inner_size'));
    assert.equal(await app.invoke('janela_pronta'), null);
    assert.equal(await app.invoke('plugin:window|is_visible'), true);
    await app.driver.wait(async () => (await app.invoke('plugin:window|is_focused')) === true, 3000);
    assert.deepEqual(await app.invoke('plugin:window|inner_size'), { width: 1280, height: 800 });
    // A second call shows and focuses again and answers null again.
    assert.equal(await app.invoke('janela_pronta'), null);
  } finally {
    await app.close();
  }
});

test('without janela_pronta the window appears on its own about 8 s after set-up', async () => {
  const started = Date.now();
  const app = await startApp({ binary });
  try {
    await sleep(Math.max(0, 6000 - (Date.now() - started)));
    assert.equal(await app.invoke('plugin:window|is_visible'), false);
    await app.driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 10000, 'not shown');
    // Set-up runs after the program started, and a loaded machine starts it slowly.
    const elapsed = Date.now() - started;
    assert.ok(elapsed >= 7500 && elapsed < 16000, `shown after ${elapsed} ms`);
  } finally {
    await app.close();
  }
});

const program = process.env.ZELMOR_PROGRAM;
test('the program with its own page reveals the window by itself', { skip: !program || !existsSync(program) }, async () => {
  const app = await startApp({ binary: program });
  try {
    await app.driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 5000, 'not shown');
    assert.equal(await app.driver.getTitle(), 'Zelmor');
  } finally {
    await app.close();
  }
});
