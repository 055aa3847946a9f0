// The parameters dialog in the real program: Insert opens it, the host's
// preview follows the fields, OK applies a change and a refusal stays in place.
import { test, before, beforeEach, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By, Key, until } from 'selenium-webdriver';
import { PATIENCE_MS, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
const dialog = '[role=dialog][aria-label="Parâmetros"]';
let app;
let driver;

const js = (script, ...args) => driver.executeScript(script, ...args);
const text = (css) => js('return document.querySelector(arguments[0])?.textContent ?? null', css);
const value = (id) => js('return document.getElementById(arguments[0]).value', id);
const fields = () => js("return ['p-v', 'p-k', 'p-t', 'p-m'].map((id) => document.getElementById(id).value)");
const hasClass = (css, cls) => js('return document.querySelector(arguments[0]).classList.contains(arguments[1])', css, cls);
const okEnabled = () => js(`return !document.querySelector('${dialog} .dlg-footer .btn-primary').disabled`);
const keys = (...k) => driver.actions().sendKeys(...k).perform();
const shiftTab = () => driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();

async function until_(f, what, ms = 30000) {
  await driver.wait(async () => (await f()) === true, ms, what);
}

async function openDialog() {
  await keys(Key.INSERT);
  await driver.wait(until.elementLocated(By.css(dialog)), 30000, 'no dialog');
  await until_(async () => (await js('return document.activeElement?.id')) === 'p-v', 'Dezenas not focused');
}

async function closed() {
  await until_(async () => (await js(`return document.querySelector('${dialog}') === null`)) === true, 'dialog still open');
}

before(async () => {
  if (skip) return;
  app = await startApp({ binary: program });
  driver = app.driver;
  await driver.wait(until.elementLocated(By.css('.sb-item.hl[data-action=run_full]')), PATIENCE_MS);
});
// each test starts with the dialog closed, also after one that failed
beforeEach(async () => {
  if (skip) return;
  if (await js(`return document.querySelector('${dialog}') !== null`)) await keys(Key.ESCAPE);
});
after(async () => {
  await app?.close();
});

test('Insert opens the dialog; the fields keep two digits and the keys go round them', { skip }, async () => {
  await openDialog();
  assert.deepEqual(await fields(), ['15', '6', '4', '5']);
  assert.equal(await text(`${dialog} .pd-sentence`), 'Se 5 das sorteadas estiverem entre as 15, garanto quadra.');
  assert.equal(await text('[data-testid=formacoes]'), '3.003');

  // typing over the selected text; a letter is dropped and a third digit refused
  await keys('a1b2c', '3');
  assert.equal(await value('p-v'), '12');
  // inside a text the arrows move the caret; at its edge they move to the next field
  await keys(Key.TAB, '7', Key.ARROW_LEFT);
  assert.equal(await js('return document.activeElement.id'), 'p-k');
  await keys(Key.ARROW_LEFT);
  assert.equal(await js('return document.activeElement.id'), 'p-v');
  await keys(Key.ARROW_RIGHT, Key.ARROW_RIGHT);
  assert.equal(await js('return document.activeElement.id'), 'p-t');
  await shiftTab();
  assert.equal(await js('return document.activeElement.id'), 'p-k');
  await shiftTab();
  await shiftTab();
  assert.equal(await js('return document.activeElement.id'), 'p-m', 'Shift+Tab from Dezenas goes round to Condição');

  // from outside the fields, Left enters at Condição and Right at Dezenas
  await js("document.querySelector('.pd-recentes').focus()");
  await keys(Key.ARROW_LEFT);
  assert.equal(await js('return document.activeElement.id'), 'p-m');
  await js("document.querySelector('.pd-recentes').focus()");
  await keys(Key.ARROW_RIGHT);
  assert.equal(await js('return document.activeElement.id'), 'p-v');

  // pasted text keeps its digits only
  await js("document.getElementById('p-m').select(); document.execCommand('insertText', false, ' 4 x 9')");
  assert.equal(await value('p-m'), '49');

  // an empty field: the message, no preview, OK off
  await js("document.getElementById('p-m').select()");
  await keys(Key.BACK_SPACE);
  await until_(async () => (await text(`${dialog} .err-box`)) === 'Preencha os quatro campos.', 'no message');
  assert.equal(await text('[data-testid=formacoes]'), '-');
  assert.equal(await text('[data-testid=memoria]'), '-');
  assert.equal(await okEnabled(), false);
  await keys(Key.ESCAPE);
  await closed();
});

test('64 / 6 / 4 / 32 shows the formation-count error on Dezenas and Condição', { skip }, async () => {
  await openDialog();
  await keys('64', Key.TAB, '6', Key.TAB, '4', Key.TAB, '32');
  const error = 'C(Dezenas,Condição) acima de 120 milhões de formações';
  await until_(async () => (await text(`${dialog} .err-box`)) === error, 'no formation-count error');
  assert.equal(await hasClass('#p-v', 'bad-in'), true);
  assert.equal(await hasClass('#p-m', 'bad-in'), true);
  assert.equal(await hasClass('#p-k', 'bad-in'), false);
  assert.equal(await hasClass('[data-testid=formacoes]', 'bad'), true);
  assert.equal(await hasClass('[data-testid=memoria]', 'bad'), true);
  assert.equal(await text(`${dialog} .pd-cells`).then((t) => t.startsWith('Formações · C(64,32)')), true);
  assert.equal(await okEnabled(), false);
  await keys(Key.ENTER);
  await driver.findElement(By.css(dialog));
  await driver.findElement(By.css(`${dialog} .dlg-footer .btn-secondary`)).click();
  await closed();
  assert.deepEqual((await app.invoke('snapshot')).params, { v: 15, k: 6, t: 4, m: 5 });
});

test('a change applied through OK clears the wheel and the title follows', { skip }, async () => {
  await keys(Key.F9);
  // the page, not only the host, has seen the run end
  await until_(async () => / jogos$/.test((await text('[data-testid=limite]')) ?? ''), 'no wheel');
  await openDialog();
  assert.equal(await js(`return document.querySelector('${dialog} .pd-warning')`), null);
  await keys('16');
  await until_(async () => (await text(`${dialog} .pd-warning`)) === 'Confirmar parâmetros diferentes limpa o fechamento atual.', 'no warning');
  await until_(okEnabled, 'OK stays off');
  await keys(Key.ENTER);
  await closed();
  const snap = await app.invoke('snapshot');
  assert.deepEqual(snap.params, { v: 16, k: 6, t: 4, m: 5 });
  assert.equal(snap.wheel_len, 0);
  assert.deepEqual(snap.prev_params, { v: 15, k: 6, t: 4, m: 5 });
  if ((await text('.main-head h1')) !== null) {
    await until_(async () => (await text('.main-head h1')) === 'C(16,6,4,5)', 'the title did not follow');
  }
  assert.equal(await text('[data-testid=limite]'), 'Parada automática 30 s');
});

test('a recent entry fills the fields without applying; a refusal of the host stays in the dialog', { skip }, async () => {
  await openDialog();
  await driver.findElement(By.css(`${dialog} .pd-recentes`)).click();
  const entry = await driver.wait(until.elementLocated(By.xpath("//*[contains(@class,'ctx')]//*[normalize-space(text())='15/6/4/5']")), 30000);
  await entry.click();
  assert.deepEqual(await fields(), ['15', '6', '4', '5']);
  assert.deepEqual((await app.invoke('snapshot')).params, { v: 16, k: 6, t: 4, m: 5 });

  // a run started behind the dialog: the host refuses, the fields stay
  await until_(okEnabled, 'OK stays off');
  await app.invoke('set_options', { o: { auto_stop: false, time_limit_secs: 30, warn_clear: true, seed: 1 } });
  await app.invoke('start', { mode: 'Full' });
  await driver.findElement(By.css(`${dialog} .dlg-footer .btn-primary`)).click();
  await until_(async () => (await text(`${dialog} .err-box`)) === 'Pare o cálculo antes de mudar os parâmetros.', 'no refusal');
  assert.deepEqual(await fields(), ['15', '6', '4', '5']);
  await until_(async () => (await text('.statusbar .msg')) === 'Trabalhando... F5 para parar', 'the run is not shown');
  const snap = await app.invoke('snapshot');
  assert.deepEqual(snap.params, { v: 16, k: 6, t: 4, m: 5 });
  await app.invoke('stop');
});
