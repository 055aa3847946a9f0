// Keys in the real window: Shift+Tab reaches the hits action whether it comes
// from the X server (where WebKitGTK cannot name the key) or from WebDriver,
// and the focus stays where it was.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { Key } from 'selenium-webdriver';
import { startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);

const js = (driver, script, ...args) => driver.executeScript(script, ...args);
const dialogs = (driver) => js(driver, "return document.querySelector('.app')?.dataset.dialogos ?? null");

// A revealed window whose page has seen a wheel, so that the hits action is enabled.
async function withWheel() {
  const app = await startApp({ binary: program });
  const { driver } = app;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 4000, 'not revealed');
  await app.invoke('start', { mode: 'Rule' });
  await driver.wait(
    async () => (await js(driver, "return document.querySelector('.sb-item[data-action=hits]:not(.off)') !== null")) === true,
    10000,
    'the hits action never became enabled',
  );
  assert.equal(await dialogs(driver), '');
  // every key the page sees, as the web view reported it
  await js(driver, "window.__keys = []; addEventListener('keydown', (e) => __keys.push([e.key, e.code, e.shiftKey]), true)");
  return app;
}

async function assertHitsOpened(driver) {
  await driver.wait(async () => (await dialogs(driver)) === 'acertos', 3000, 'Shift+Tab did not reach the hits action').catch(async (e) => {
    e.message += `; keys seen: ${JSON.stringify(await js(driver, 'return window.__keys'))}`;
    throw e;
  });
  // the default was prevented: no focus move to a button of the frame
  assert.equal(await js(driver, 'return document.activeElement === document.body'), true);
}

test('Shift+Tab from the X server opens the hits dialog', { skip }, async (t) => {
  const app = await withWheel();
  try {
    const window = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', '^Zelmor$'], { encoding: 'utf8' }).trim().split('\n')[0];
    execFileSync('xdotool', ['windowfocus', '--sync', window]);
    // through XTEST to the focused window, as a keyboard would (not a sent event)
    execFileSync('xdotool', ['key', 'shift+Tab']);
    await assertHitsOpened(app.driver);
    const tab = (await js(app.driver, 'return window.__keys')).find(([, code]) => code === 'Tab');
    assert.equal(tab?.[2], true, 'no Tab with Shift held reached the page');
    t.diagnostic(`the web view named the key ${JSON.stringify(tab[0])}`);
  } finally {
    await app.close();
  }
});

test('Shift+Tab from WebDriver opens the hits dialog', { skip }, async () => {
  const app = await withWheel();
  try {
    await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
    await assertHitsOpened(app.driver);
  } finally {
    await app.close();
  }
});
