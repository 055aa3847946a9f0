// Undo and redo keys in the real program's text fields. The web view keeps
// one undo history for the whole page, with the edits of dialogs closed
// since: an undo past the start of a field's own edits must not reach
// them, or the next redo goes there instead of back to the field.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By, Key } from 'selenium-webdriver';
import { PATIENCE_MS, pageHelpers, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
let app;
let driver;
const { script, waitFor, waitUntil, press } = pageHelpers(() => driver);

const withCtrl = (...keys) => driver.actions().keyDown(Key.CONTROL).sendKeys(...keys).keyUp(Key.CONTROL).perform();
const redoShift = () => driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys('z').keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
const focused = () => script('return document.activeElement.id + "=" + document.activeElement.value');

/** Opens the parameters dialog and types `digit` over Dezenas, which it focuses with its text selected. */
async function editDezenas(digit) {
  await press(Key.INSERT);
  await waitFor('#p-v');
  await waitUntil(async () => (await focused()) === 'p-v=15', 'Dezenas is not focused with 15');
  await press(digit);
  assert.equal(await focused(), `p-v=${digit}`);
}

before(async () => {
  if (skip) return;
  app = await startApp({ binary: program });
  driver = app.driver;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, PATIENCE_MS, 'not revealed');
  await waitFor('.sb-item[data-action=params]:not(.off)');
});
after(async () => {
  await app?.close();
});

test('an undo past the start of a parameter field leaves its redo to it', { skip }, async () => {
  // an edit in a dialog that is then cancelled stays in the page's history
  await editDezenas('2');
  await press(Key.ESCAPE);
  await waitUntil(() => script("return document.getElementById('p-v') === null"), 'the dialog did not close');
  await editDezenas('3');
  await withCtrl('z');
  assert.equal(await focused(), 'p-v=15');
  await withCtrl('z');
  assert.equal(await focused(), 'p-v=15');
  await withCtrl('y');
  assert.equal(await focused(), 'p-v=3');
  await withCtrl('z');
  await withCtrl('z');
  await redoShift();
  assert.equal(await focused(), 'p-v=3');
  // a key pressed while the dialog is still open is the dialog's, so the
  // next test's F2 waits for it to be gone
  await press(Key.ESCAPE);
  await waitUntil(() => script("return document.getElementById('p-v') === null"), 'the dialog did not close');
});

test('so does the export path, after edits elsewhere', { skip }, async () => {
  await app.invoke('start', { mode: 'Rule' });
  await driver.wait(async () => {
    const s = await app.invoke('snapshot');
    return !s.running && s.wheel_len > 0;
  }, PATIENCE_MS, 'the rule run did not end');
  await waitFor('.sb-item[data-action=export]:not(.off)');
  await press(Key.F2);
  const path = await waitFor('#export-path');
  await waitUntil(async () => (await path.getAttribute('value')) !== '', 'no path proposed');
  const proposed = await path.getAttribute('value');
  await script('arguments[0].focus(); arguments[0].setSelectionRange(arguments[0].value.length, arguments[0].value.length)', path);
  await press('x');
  assert.equal(await focused(), `export-path=${proposed}x`);
  await withCtrl('z');
  await withCtrl('z');
  await withCtrl('z');
  assert.equal(await focused(), `export-path=${proposed}`);
  await withCtrl('y');
  assert.equal(await focused(), `export-path=${proposed}x`);
});
