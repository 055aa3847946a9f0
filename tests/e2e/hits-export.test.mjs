// The hits and export dialogs in the real program: the hits dialog scans the wheel,
// closing a long scan cancels it, F2 writes the file the host's export text
// describes, and a refused write shows the error above the export dialog.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { By, Key, until } from 'selenium-webdriver';
import { PATIENCE_MS, removeTemporary, sleep, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
let app;
let driver;
let out;

// A wheel whose rule run is quick and whose hits scan lasts seconds: every
// formation is a game of its own, 245.157 formations times as many games.
const large = { v: 23, k: 7, t: 7, m: 7 };

async function waitUntil(f, ms, what) {
  await driver.wait(async () => (await f()) === true, ms, what);
}

// A rule run of the parameters, followed through the host until it ended.
async function ruleWheel(p) {
  await app.invoke('set_params', { p });
  await app.invoke('start', { mode: 'Rule' });
  await waitUntil(async () => {
    const s = await app.invoke('snapshot');
    return !s.running && s.wheel_len > 0;
  }, 60000, 'the rule run did not end');
  // the page's poll has seen it too, so the actions are enabled
  await waitUntil(async () => (await text('.sb-item[data-action=hits]:not(.off)')) !== null, 30000, 'hits stays off');
}

function text(css) {
  return driver.executeScript('return document.querySelector(arguments[0])?.textContent ?? null', css);
}

const dialog = (prefix) => `[role=dialog][aria-label^="${prefix}"]`;
const dialogs = () =>
  driver.executeScript("return [...document.querySelectorAll('[role=dialog]')].map((d) => d.getAttribute('aria-label'))");

async function press(...keys) {
  await driver.actions().sendKeys(...keys).perform();
}

async function openHits() {
  await driver.findElement(By.css('.sb-item[data-action=hits]')).click();
}

// Replaces the export dialog's path text as a user would, by typing.
async function typePath(path) {
  const field = await driver.findElement(By.css('#export-path'));
  await field.click();
  await field.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  await field.sendKeys(path);
  await waitUntil(async () => (await field.getAttribute('value')) === path, 30000, 'path not typed');
}

const pathValue = () => driver.findElement(By.css('#export-path')).getAttribute('value');
const button = (scope, label) => driver.findElement(By.xpath(`//*[@role='dialog'][starts-with(@aria-label,'${scope}')]//button[normalize-space()='${label}']`));

before(async () => {
  if (skip) return;
  out = mkdtempSync(join(tmpdir(), 'zelmor-export-'));
  app = await startApp({ binary: program });
  driver = app.driver;
  await waitUntil(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000, 'not revealed');
});
after(async () => {
  await app?.close();
  if (out) removeTemporary(out);
});

test('closing the dialog during a long scan cancels it', { skip }, async () => {
  await ruleWheel(large);
  await openHits();
  await driver.wait(until.elementLocated(By.css('[data-testid=hits-progress]')), 30000);
  await waitUntil(async () => Array.isArray(await app.invoke('hits_progress')), 30000, 'no scan registered');
  // no way out but Cancelar: Escape leaves the scan alone
  await press(Key.ESCAPE);
  await sleep(300);
  assert.equal((await dialogs()).length, 1);
  assert.match(await text('[data-testid=hits-progress]'), /^[\d.]+ de 245\.157 · \d+%$/);
  await button('Acertos', 'Cancelar').click();
  await waitUntil(async () => (await app.invoke('hits_progress')) === null, 10000, 'the scan went on');
  assert.deepEqual(await dialogs(), []);
});

test('the hits dialog scans the wheel and shows its guarantee', { skip }, async () => {
  await ruleWheel({ v: 15, k: 6, t: 4, m: 5 });
  await openHits();
  await driver.wait(until.elementLocated(By.css(`${dialog('Acertos C(15,6,4,5)')} .ok-box`)), PATIENCE_MS, 'no result');
  assert.equal(await text('.ok-box'), 'Garantia de 4 se sair 5: OK');
  const labels = await driver.executeScript("return [...document.querySelectorAll('.hits-row .hits-label')].map((e) => e.textContent)");
  assert.deepEqual(labels, ['5 acertos', '4 acertos', '3 acertos', '2 acertos', '1 acerto', '0 acertos']);
  // the rows below the guarantee are empty and drawn as failures
  assert.equal(await driver.findElements(By.css('.hits-row[data-hits="3"] .hits-bar.low')).then((l) => l.length), 1);
  assert.match(await text('.hits-heading'), /^Melhor acerto: 3\.003 formações, \d+ jogos$/);
  await button('Acertos', 'OK').click();
  await waitUntil(async () => (await dialogs()).length === 0, 30000, 'the dialog stayed');
});

test('F2 writes the wheel to the file the host describes, in the chosen format', { skip }, async () => {
  await press(Key.F2);
  await driver.wait(until.elementLocated(By.css(dialog('Exportar'))), 30000);
  // the default name in the documents folder
  const docs = await app.invoke('plugin:path|resolve_directory', { directory: 'Document' });
  await waitUntil(async () => (await pathValue()) !== '', 30000, 'no path proposed');
  assert.equal(await pathValue(), `${docs}/V15060405A.TXT`);
  const target = join(out, 'rodada.txt');
  await typePath(target);
  await driver.findElement(By.css('.seg-opt[data-format=Csv]')).click();
  assert.equal(await pathValue(), join(out, 'rodada.CSV'));
  const header = 'd1;d2;d3;d4;d5;d6';
  await waitUntil(async () => (await text('[data-testid=export-preview] .head')) === header, 30000, 'no CSV preview');

  await button('Exportar', 'Gravar').click();
  await waitUntil(async () => (await dialogs()).length === 0, 30000, 'the dialog stayed');
  const file = join(out, 'rodada.CSV');
  assert.deepEqual(readFileSync(file), Buffer.from(await app.invoke('export_text', { format: 'Csv' }), 'utf8'));
  const games = (await app.invoke('snapshot')).wheel_len;
  assert.match(await text('.statusbar .msg'), new RegExp(`jogos gravados em ${file.replace(/[.]/g, '\\.')}$`));
  assert.ok(games > 0);

  // the next export proposes the same folder
  await press(Key.F2);
  await driver.wait(until.elementLocated(By.css(dialog('Exportar'))), 30000);
  await waitUntil(async () => (await pathValue()) === join(out, 'V15060405A.TXT'), 30000, 'not the last folder');
});

test('a refused write shows the error above the export dialog and returns to it', { skip }, async () => {
  // the kernel's folders take no files of a user's, not even root's
  const refused = '/sys/V15060405A.TXT';
  await typePath(refused);
  await button('Exportar', 'Gravar').click();
  await driver.wait(until.elementLocated(By.css(dialog('Erro'))), 30000, 'no error dialog');
  assert.deepEqual(await dialogs(), ['Exportar', 'Erro']);
  assert.equal(await text('[data-testid=save-error-path]'), refused);
  assert.equal(await text('[data-testid=save-error]'), 'A pasta não aceita arquivos novos.');
  await button('Erro', 'OK').click();
  await waitUntil(async () => (await dialogs()).length === 1, 30000, 'the error stayed');
  assert.deepEqual(await dialogs(), ['Exportar']);
  assert.equal(await pathValue(), refused);
  assert.equal(existsSync(refused), false);
  // the dialog is usable again: Escape closes it
  await press(Key.ESCAPE);
  await waitUntil(async () => (await dialogs()).length === 0, 30000, 'the dialog stayed');
});
