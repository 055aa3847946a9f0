// The table of games in the real program: Tab opens it on a wheel of about a
// thousand rows; scrolling asks for pages; a highlighted number is walked
// with F3; "#ordinal" goes to its row; Ctrl+C copies the selection in the
// rows-text form; a draw shows every game's hits and the winners are walked.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By, Key, until } from 'selenium-webdriver';
import { PATIENCE_MS, pageHelpers, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
// A rule run of well under a second that leaves 1,043 games, in the grid.
const params = { v: 20, k: 6, t: 5, m: 6 };
let app;
let driver;
const { script, text, waitFor, waitUntil, press } = pageHelpers(() => driver);

const cursorRow = () => script("return Number(document.querySelector('.trow.cur')?.dataset.row ?? 0)");
const selectedRows = () => script("return [...document.querySelectorAll('.trow.sel')].map((e) => Number(e.dataset.row))");
const withShift = (key) => driver.actions().keyDown(Key.SHIFT).sendKeys(key).keyUp(Key.SHIFT).perform();
const rowOf = async (row) => (await app.invoke('rows', { offset: row - 1, limit: 1, query: {} })).rows[0];
const numbersOf = (row) =>
  script(`return document.querySelector('.trow[data-row="' + arguments[0] + '"] .tnums').getAttribute('aria-label').split(' ').map(Number)`, row);
// Whether a row is drawn whole between the head and the bottom of the rows area.
const rowInView = (row) =>
  script(
    `const r = document.querySelector('.trow[data-row="' + arguments[0] + '"]');
     if (!r) return false;
     const a = document.querySelector('.rows-area').getBoundingClientRect(), b = r.getBoundingClientRect();
     return b.top >= a.top + 26 && b.bottom <= a.bottom;`,
    row,
  );

before(async () => {
  if (skip) return;
  app = await startApp({ binary: program });
  driver = app.driver;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000, 'not revealed');
  await app.invoke('set_params', { p: params });
  await app.invoke('start', { mode: 'Rule' });
  await driver.wait(async () => {
    const s = await app.invoke('snapshot');
    return !s.running && s.wheel_len > 0;
  }, PATIENCE_MS, 'the rule run did not end');
  await waitFor('.sb-item[data-action=table]:not(.off)');
});
after(async () => {
  await app?.close();
});

test('Tab opens the table, which draws only the visible rows and asks for pages as it scrolls', { skip }, async () => {
  const len = (await app.invoke('snapshot')).wheel_len;
  assert.ok(len > 1000, `a wheel of ${len} games`);
  await press(Key.TAB);
  await waitFor('[role=dialog][aria-label="Fechamento C(20,6,5,6)"]');
  await waitFor('.trow[data-row="1"]');
  assert.equal(await text('.tbl-footer .count'), `${len.toLocaleString('pt-BR')} jogos`);
  assert.equal(await text('.thead .tright'), 'ORDINAL');
  const first = await rowOf(1);
  assert.equal(await text('.trow[data-row="1"] .tord'), `#${first.ordinal.toLocaleString('pt-BR')}`);
  assert.ok((await script("return document.querySelectorAll('.trow').length")) < 60);

  // far below the first page: rows of the fifth page arrive for the new range
  await script("document.querySelector('.rows-area').scrollTop = 850 * 23");
  await waitFor('.trow[data-row="860"]');
  await waitUntil(async () => !(await script("return [...document.querySelectorAll('.trow .tidx')].some((e) => e.textContent === '…')")), 'placeholders stay');
  // the row elements are reused as the range moves, so their document order is not the rows' order;
  // a long step draws the visible rows first and the overscan once the scrolling pauses
  const drawnRows = async () => (await script("return [...document.querySelectorAll('.trow')].map((e) => Number(e.dataset.row))")).sort((x, y) => x - y);
  await waitUntil(async () => (await drawnRows())[0] >= 830, 'the rows above stay drawn');
  const drawn = await drawnRows();
  assert.ok(drawn.length < 60 && drawn[0] >= 830 && drawn[0] <= 850, `drawn ${drawn[0]}..${drawn.at(-1)}`);
  // the chips are drawn on a canvas that carries the numbers as its label
  assert.deepEqual(await numbersOf(860), (await rowOf(860)).numbers);
});

test('F3 and Shift+F3 walk the rows holding the highlighted number', { skip }, async () => {
  await driver.findElement(By.css('input[aria-label=Dezena]')).sendKeys('7');
  const count = await app.invoke('count_with', { dezena: 7 });
  await waitUntil(async () => (await text('[data-testid=nav]'))?.startsWith(`${count} jogos contêm 07`), 'no count of 07');
  const start = await cursorRow();
  const next = await app.invoke('next_with', { dezena: 7, from: start, forward: true });
  const after = await app.invoke('next_with', { dezena: 7, from: next, forward: true });
  await press(Key.F3);
  await waitUntil(async () => (await cursorRow()) === next, `F3 did not reach row ${next}`);
  await press(Key.F3);
  await waitUntil(async () => (await cursorRow()) === after, `F3 did not reach row ${after}`);
  await waitUntil(() => rowInView(after), 'the found row is not in view');
  assert.deepEqual(await selectedRows(), [after]);
  await withShift(Key.F3);
  await waitUntil(async () => (await cursorRow()) === next, 'Shift+F3 did not go back');
  // every row drawn with 07 is tinted, and its chip filled with the accent
  const rows = await script(
    `const head = [...document.querySelectorAll('.thead .cell')].find((c) => c.textContent === '07').getBoundingClientRect();
     const probe = document.body.appendChild(document.createElement('span'));
     probe.style.color = 'var(--color-accent)';
     const accent = getComputedStyle(probe).color.match(/[\\d.]+/g).slice(0, 3).map(Number);
     probe.remove();
     return [...document.querySelectorAll('.trow')].map((r) => {
       const c = r.querySelector('.tnums'), box = c.getBoundingClientRect(), k = c.width / box.width;
       // inside the chip's border, above its text
       const px = c.getContext('2d').getImageData(Math.round((head.left + head.width / 2 - box.left) * k), Math.round(4 * k), 1, 1).data;
       return { row: Number(r.dataset.row), sel: r.classList.contains('sel'), has: r.classList.contains('has'),
                holds: (c.getAttribute('aria-label') ?? '').split(' ').includes('07'), filled: accent.every((x, i) => Math.abs(px[i] - x) < 4) };
     });`,
  );
  assert.ok(rows.some((r) => r.holds) && rows.some((r) => !r.holds));
  for (const r of rows) {
    assert.equal(r.filled, r.holds, `row ${r.row}: chip 07 filled ${r.filled}`);
    if (!r.sel) assert.equal(r.has, r.holds, `row ${r.row}: tinted ${r.has}`);
  }
});

test('"#ordinal" goes to its row and a row out of range is refused with its message', { skip }, async () => {
  const target = await rowOf(900);
  await driver.actions().keyDown(Key.CONTROL).sendKeys('g').keyUp(Key.CONTROL).perform();
  await waitUntil(() => script("return document.activeElement?.getAttribute('aria-label') === 'Ir para'"), 'Ctrl+G did not focus the field');
  await press(`#${target.ordinal.toLocaleString('pt-BR')}`, Key.ENTER);
  await waitUntil(async () => (await cursorRow()) === 900, 'not on row 900');
  await waitUntil(() => rowInView(900), 'row 900 is not in view');
  assert.deepEqual(await selectedRows(), [900]);
  assert.equal(await script("return document.activeElement?.classList.contains('rows-area')"), true);

  // Ctrl+G selects the field's text, so typing replaces it
  await driver.actions().keyDown(Key.CONTROL).sendKeys('g').keyUp(Key.CONTROL).perform();
  await press('5000', Key.ENTER);
  const field = await driver.findElement(By.css('input[aria-label="Ir para"]'));
  const len = (await app.invoke('snapshot')).wheel_len;
  await waitUntil(async () => (await text('.goto-msg')) === `Linha de 1 a ${len.toLocaleString('pt-BR')}.`, 'no range message');
  // Escape empties the field and keeps the table; a second one closes it
  await press(Key.ESCAPE);
  assert.equal(await field.getAttribute('value'), '');
  assert.equal(await text('.goto-msg'), null);
  assert.equal((await driver.findElements(By.css('[role=dialog]'))).length, 1);
});

test('Ctrl+C puts the selection on the clipboard as rows text', { skip }, async () => {
  const row = await driver.findElement(By.css('.trow[data-row="902"]'));
  await driver.actions().keyDown(Key.SHIFT).click(row).keyUp(Key.SHIFT).perform();
  await waitUntil(async () => (await selectedRows()).join() === '900,901,902', 'Shift+click did not select 900..902');
  await driver.actions().keyDown(Key.CONTROL).sendKeys('c').keyUp(Key.CONTROL).perform();
  await waitUntil(async () => (await text('[data-testid=flash]')) === '3 copiados', 'no flash');
  const expected = await app.invoke('rows_text', { indices: [900, 901, 902] });
  assert.equal(expected.split('\r\n').length, 3);
  // GTK hands clipboard text back with LF line ends, whatever was written
  assert.equal(await app.invoke('plugin:clipboard-manager|read_text'), expected.replaceAll('\r\n', '\n'));
});

test('a draw shows the hits of every game, and the winners are walked in row order', { skip }, async () => {
  // clear the highlight, then find a draw that several games hit best
  const dezena = await driver.findElement(By.css('input[aria-label=Dezena]'));
  await dezena.sendKeys(Key.BACK_SPACE, Key.BACK_SPACE);
  const base = (await rowOf(10)).numbers;
  let draw;
  let conf;
  for (let extra = 1; extra <= 20; extra++) {
    if (base.includes(extra)) continue;
    draw = [...base.slice(0, 5), extra];
    conf = await app.invoke('check_draw', { draw });
    if (conf.best_rows.length >= 3) break;
  }
  assert.ok(conf.best_rows.length >= 3, 'no draw with three winners');
  await driver.findElement(By.css('input[aria-label=Sorteadas]')).sendKeys(draw.join(', '));
  await waitUntil(async () => (await text('.thead .tright')) === 'ACERTOS · ORDINAL', 'no hits column');
  await script("document.querySelector('.rows-area').scrollTop = 0");
  await waitUntil(() => script("return document.querySelector('.trow[data-row=\"1\"] .hbadge') !== null"), 'no badges');
  const badges = await script(`return [...document.querySelectorAll('.trow')].map((r) => [Number(r.dataset.row), Number(r.querySelector('.hbadge')?.textContent), !!r.querySelector('.hbadge.best')])`).then((l) => l.sort((x, y) => x[0] - y[0]));
  const page = await app.invoke('rows', { offset: badges[0][0] - 1, limit: badges.length, query: { draw } });
  assert.deepEqual(badges, page.rows.map((r) => [r.index, r.hits, r.hits === conf.best]));
  assert.equal(await text('.tbtn.winners'), `Ir aos premiados (${conf.best_rows.length})`);

  // from row 900 on the winners come in row order and wrap
  const cursor = await cursorRow();
  const order = [...conf.best_rows.filter((r) => r > cursor), ...conf.best_rows.filter((r) => r <= cursor)];
  for (const winner of order.slice(0, 3)) {
    await driver.findElement(By.css('.tbtn.winners')).click();
    await waitUntil(async () => (await cursorRow()) === winner, `not on winner ${winner}`);
    await waitUntil(() => rowInView(winner), `winner ${winner} not in view`);
  }
  // the selection is every winner: those drawn are selected, no other row is
  const drawnWinners = await script(`return [...document.querySelectorAll('.trow')].map((r) => Number(r.dataset.row))`).then((rows) => rows.filter((r) => conf.best_rows.includes(r)));
  assert.deepEqual(await selectedRows(), drawnWinners);

  // the result dialog lists every hit count, from k down to 0
  await driver.findElement(By.css('button[aria-label="Acertos na conferência"]')).click();
  await waitFor('[role=dialog][aria-label="Acertos na conferência"]');
  assert.equal(await text('.res-best'), `Maior acerto: ${conf.best}`);
  const labels = await script("return [...document.querySelectorAll('.res-row .res-label')].map((e) => e.textContent)");
  assert.deepEqual(labels, ['6 acertos', '5 acertos', '4 acertos', '3 acertos', '2 acertos', '1 acerto', '0 acertos']);
  await press(Key.ESCAPE);
  await waitUntil(async () => (await driver.findElements(By.css('[role=dialog]'))).length === 1, 'the result dialog stays');
  // Escape now reaches the table itself
  await press(Key.ESCAPE);
  await waitUntil(async () => (await driver.findElements(By.css('[role=dialog]'))).length === 0, 'the table stays');
});
