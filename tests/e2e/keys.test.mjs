// Keys in the real window: Shift+Tab reaches the hits action whether it comes
// from the X server (where WebKitGTK cannot name the key) or from WebDriver.
// The hits dialog is not there yet, so the test reads what the page's key
// handler did: it matched an action and prevented the default, and no button
// of the frame took the focus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { Key } from 'selenium-webdriver';
import { startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);

const js = (driver, script, ...args) => driver.executeScript(script, ...args);

// A revealed window whose page has seen a wheel, so that the hits action is enabled.
async function withWheel() {
  const app = await startApp({ binary: program });
  const { driver } = app;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000, 'not revealed');
  await app.invoke('start', { mode: 'Rule' });
  await driver.wait(
    async () => (await js(driver, "return document.querySelector('.sb-item[data-action=hits]:not(.off)') !== null")) === true,
    10000,
    'the hits action never became enabled',
  );
  // Every key the page saw, read after the page's own handler (registered
  // at its start, so it runs first in this phase).
  await js(driver, "window.__keys = []; addEventListener('keydown', (e) => __keys.push([e.key, e.code, e.shiftKey, e.defaultPrevented]))");
  return app;
}

// The Shift+Tab the page saw, once it has arrived.
async function shiftTab(driver) {
  let seen = [];
  await driver.wait(async () => {
    seen = await js(driver, 'return window.__keys');
    return seen.some(([, code]) => code === 'Tab');
  }, 30000).catch(() => assert.fail(`no Tab reached the page; keys seen: ${JSON.stringify(seen)}`));
  const [key, , shift, prevented] = seen.find(([, code]) => code === 'Tab');
  assert.equal(shift, true, 'Tab arrived without Shift');
  assert.equal(prevented, true, `Shift+Tab (key ${JSON.stringify(key)}) matched no action`);
  // no focus move to a button of the frame (the hits dialog may take it)
  assert.equal(await js(driver, "return document.activeElement?.closest('.titlebar, .sidebar, .statusbar') ?? null"), null);
  return key;
}

test('Shift+Tab from the X server reaches the hits action', { skip }, async (t) => {
  const app = await withWheel();
  try {
    const window = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', '^Zelmor$'], { encoding: 'utf8' }).trim().split('\n')[0];
    execFileSync('xdotool', ['windowfocus', '--sync', window]);
    // through XTEST to the focused window, as a keyboard would (not a sent event)
    execFileSync('xdotool', ['key', 'shift+Tab']);
    t.diagnostic(`the web view named the key ${JSON.stringify(await shiftTab(app.driver))}`);
  } finally {
    await app.close();
  }
});

test('Shift+Tab from WebDriver reaches the hits action', { skip }, async () => {
  const app = await withWheel();
  try {
    const { driver } = app;
    await driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
    await shiftTab(driver);
    // the hints' monospace face is served with the page and draws the ⇧ itself
    const faces = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       document.fonts.load("11px 'Fira Code'", '⇧').then((f) => done(f.length), (e) => done(String(e)));`,
    );
    assert.equal(faces, 1, 'the key hints\' font did not load');
  } finally {
    await app.close();
  }
});
