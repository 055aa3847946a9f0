// Rough edges of the screens in the real program: Escape closes an empty
// table, the lower-bound tip shows whole, a wheel restored over one of the
// same length is what the table shows, Enter in the draw picker confirms,
// undo and redo keys from the X server edit a text field, and a damaged saved
// session still gives the whole window.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { isDeepStrictEqual } from 'node:util';
import { existsSync } from 'node:fs';
import { By, Key, until } from 'selenium-webdriver';
import { PATIENCE_MS, pageHelpers, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
// Without a time limit a Full run is reproducible; these two seeds give
// different wheels of the same length (20 games) for these parameters.
const params = { v: 11, k: 5, t: 3, m: 3 };
const seeds = [1, 2];
const options = (seed) => ({ auto_stop: false, time_limit_secs: 30, warn_clear: true, seed });

let app;
let driver;
const { script, text, waitFor, waitUntil, press } = pageHelpers(() => driver);
const dialogs = () => script("return [...document.querySelectorAll('[role=dialog]')].map((d) => d.getAttribute('aria-label'))");
const withCtrl = (key) => driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
const numbersOf = (row) =>
  script(
    `const r = document.querySelector('.trow[data-row="' + arguments[0] + '"] .tnums');
     return r ? r.getAttribute('aria-label').split(' ').map(Number) : null`,
    row,
  );
const freqShown = () => script("return [...document.querySelectorAll('.freq-row .fchip')].map((c) => c.title)");
const freqTitles = (freq) => freq.map((n, i) => `${String(i + 1).padStart(2, '0')}: ${n} jogos`);
const wheelRows = async (n) => (await app.invoke('rows', { offset: 0, limit: n, query: {} })).rows.map((r) => r.numbers);

async function fullRun(seed) {
  await app.invoke('set_options', { o: options(seed) });
  await app.invoke('start', { mode: 'Full' });
  await driver.wait(async () => {
    const s = await app.invoke('snapshot');
    return !s.running && s.phase === 'Concluído';
  }, 60000, `the Full run with seed ${seed} did not end`);
  return app.invoke('snapshot');
}

// The X server's window of the program, focused, for keys typed as a keyboard would.
function xKeys(...keys) {
  const window = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', '^Zelmor$'], { encoding: 'utf8' }).trim().split('\n')[0];
  execFileSync('xdotool', ['windowfocus', '--sync', window]);
  execFileSync('xdotool', ['key', '--delay', '50', ...keys]);
}

before(async () => {
  if (skip) return;
  app = await startApp({ binary: program });
  driver = app.driver;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, PATIENCE_MS, 'not revealed');
  await app.invoke('set_params', { p: params });
  await waitFor('.sb-item.hl[data-action=run_full]');
});
after(async () => {
  await app?.close();
});

test('Escape from the go-to field of an empty table, then Escape again, closes it', { skip }, async () => {
  await press(Key.TAB);
  await waitFor('[role=dialog][aria-label^="Fechamento"]');
  await withCtrl('g');
  await waitUntil(() => script("return document.activeElement?.getAttribute('aria-label') === 'Ir para'"), 'Ctrl+G did not focus the field');
  await press(Key.ESCAPE);
  // the table still open, named after the set the page's next poll brings
  await waitUntil(
    async () => isDeepStrictEqual(await dialogs(), ['Fechamento C(11,5,3,3)']),
    `the table is not the only dialog: ${JSON.stringify(await dialogs())}`,
    30000,
  );
  await press(Key.ESCAPE);
  await waitUntil(async () => (await dialogs()).length === 0, 'the empty table stays open');
});

test('the lower-bound tip shows whole from 1120 x 720 up', { skip }, async () => {
  for (const [width, height] of [[1120, 720], [1440, 900], [1280, 800]]) {
    await driver.manage().window().setRect({ width, height });
    await waitUntil(async () => (await app.invoke('plugin:window|inner_size')).width === width, `not ${width} wide`);
    await driver.actions().move({ origin: await driver.findElement(By.css('[data-testid=limite-inferior]')) }).perform();
    await waitFor('.floattip');
    // each corner of the tip is the tip itself: neither clipped by its column nor out of the window
    const corners = () =>
      script(`
        const tip = document.querySelector('.floattip'), r = tip.getBoundingClientRect();
        return [[r.left + 2, r.top + 2], [r.right - 2, r.top + 2], [r.left + 2, r.bottom - 2], [r.right - 2, r.bottom - 2]]
          .map(([x, y]) => x < innerWidth && y < innerHeight && tip.contains(document.elementFromPoint(x, y)));`);
    await waitUntil(async () => (await corners()).every(Boolean), `the tip is cut at ${width} x ${height}: ${await corners()}`);
    await driver.actions().move({ origin: await driver.findElement(By.css('.statusbar')) }).perform();
    await waitUntil(async () => (await driver.findElements(By.css('.floattip'))).length === 0, 'the tip stays');
  }
});

test('a marked wheel restored over one of the same length is what the table shows', { skip }, async () => {
  const first = await fullRun(seeds[0]);
  const marked = await wheelRows(first.wheel_len);
  const markedFreq = await app.invoke('frequency');
  await app.invoke('mark');
  const second = await fullRun(seeds[1]);
  assert.equal(second.wheel_len, first.wheel_len, 'the two seeds no longer give wheels of the same length');
  const current = await wheelRows(second.wheel_len);
  const row = current.findIndex((numbers, i) => numbers.join() !== marked[i].join()) + 1;
  assert.ok(row >= 1 && row <= 12, `the two wheels differ first at row ${row}`);

  await waitFor('.sb-item[data-action=table]:not(.off)');
  await press(Key.TAB);
  await waitFor('[role=dialog][aria-label^="Fechamento"]');
  await waitUntil(async () => (await numbersOf(row))?.join() === current[row - 1].join(), 'the table does not show the current wheel');

  await driver.actions().contextClick(await driver.findElement(By.css('.trow[data-row="1"]'))).perform();
  await waitFor('.ctx');
  await driver.findElement(By.xpath("//div[contains(@class,'ctx-item')][.//span[text()='Restaurar marcado']]")).click();
  await driver.wait(async () => (await app.invoke('snapshot')).wheel_replacements > second.wheel_replacements, PATIENCE_MS, 'not restored');
  await waitUntil(async () => (await numbersOf(row))?.join() === marked[row - 1].join(), 'the table still shows the replaced wheel');
  await waitUntil(async () => (await freqShown()).join() === freqTitles(markedFreq).join(), 'the frequencies are those of the replaced wheel');
  // what Ctrl+C copies is what the rows show
  await driver.findElement(By.css(`.trow[data-row="${row}"]`)).click();
  await withCtrl('c');
  const copied = await driver.wait(async () => {
    const t = await app.invoke('plugin:clipboard-manager|read_text').catch(() => '');
    return t.trim() !== '' && t;
  }, PATIENCE_MS, 'nothing copied');
  assert.deepEqual(copied.trim().split(/\s+/).map(Number), marked[row - 1]);
});

test('Enter in the draw picker confirms after a click on a number', { skip }, async () => {
  await driver.findElement(By.css('button[title="Marcar as dezenas sorteadas numa cartela"]')).click();
  await waitFor('[role=dialog][aria-label="Dezenas sorteadas"]');
  const cell = await driver.findElement(By.xpath("//button[contains(@class,'pcell')][text()='07']"));
  await cell.click();
  await waitUntil(async () => /\bon\b/.test(await cell.getAttribute('class')), 'the click did not choose 07');
  await press(Key.ENTER);
  await waitUntil(async () => !(await dialogs()).includes('Dezenas sorteadas'), 'Enter did not confirm');
  assert.equal(await driver.findElement(By.css('input[aria-label=Sorteadas]')).getAttribute('value'), '07');
});

test('Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y from the X server undo and redo in a text field', { skip }, async () => {
  if ((await dialogs()).length === 0) await press(Key.TAB);
  const field = await waitFor('input[aria-label="Ir para"]');
  await field.click();
  const value = () => field.getAttribute('value');
  xKeys('1', '2');
  await waitUntil(async () => (await value()) === '12', 'the typing did not arrive');
  xKeys('ctrl+z');
  await waitUntil(async () => (await value()) === '', `Ctrl+Z did not undo (${await value()})`);
  xKeys('ctrl+shift+z');
  await waitUntil(async () => (await value()) === '12', 'Ctrl+Shift+Z did not redo');
  xKeys('ctrl+z');
  await waitUntil(async () => (await value()) === '', 'the second Ctrl+Z did not undo');
  xKeys('ctrl+y');
  await waitUntil(async () => (await value()) === '12', 'Ctrl+Y did not redo');
});

test('a damaged saved session keeps the window whole and is written back clean', { skip }, async () => {
  const good = {
    quando: '2026-01-02T03:04:05.000Z',
    params: '11/5/3/3',
    modo: 'Regra do Ostrand',
    fase: 'Concluído',
    jogos: 27,
    valido: true,
    tempoMs: 120,
    semente: 59087,
    limite: null,
  };
  const damaged = { painel: 'historico', historico: [null, good, { ...good, jogos: 'x' }, 7], recentes: [{}, '11/5/3/3', null] };
  await script('localStorage.setItem("zelmor.v2", arguments[0]); location.reload();', JSON.stringify(damaged));
  await waitFor('.sb-item.hl, .sb-item');
  assert.equal(await driver.findElements(By.css('.app-crash')).then((l) => l.length), 0);
  await waitUntil(async () => (await text('.aba.on')) === 'Histórico1', 'the history panel with its one good entry is not shown');
  let saved;
  await waitUntil(async () => {
    saved = await script("return JSON.parse(localStorage.getItem('zelmor.v2') ?? '{}')");
    // the driver hands objects back with their keys in an order of its own
    return isDeepStrictEqual(saved.historico, [good]) && isDeepStrictEqual(saved.recentes, ['11/5/3/3']);
  }, 'the damaged record was not written back clean').catch(() => assert.fail(`saved ${JSON.stringify(saved)}`));
});
