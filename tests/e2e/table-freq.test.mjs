// The grid's frequency row in the real program, on a large 25-number wheel
// (a rule run of 15 of 25 numbers cut at a second: some 70,000 games, counts
// of tens of thousands) and on a small wheel: the rows fit the dialog with no
// sideways scroll, every chip is the topmost element over its whole area (no
// scrollbar, cell or backdrop over it), a real click at its centre
// highlights its number, and its tooltip and the legend give the exact counts;
// a legend of long counts covers no chip, and a grid too wide for the dialog
// scrolls its chips along with its columns.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By, Key } from 'selenium-webdriver';
import { PATIENCE_MS, pageHelpers, startApp } from './harness.mjs';
import { openRuleTable } from './rule-table.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
let app;
let driver;
const { script, text, waitFor, waitUntil, press } = pageHelpers(() => driver);

const dd = (d) => String(d).padStart(2, '0');
const pt = (n) => n.toLocaleString('pt-BR');

/**
 * A rule run of `p`, then the table opened on its wheel with its frequencies
 * drawn, in the grid the host chooses or, with `grid`, in the grid chosen by
 * hand; resolves to the counts.
 */
async function tableOf(p, { grid = false } = {}) {
  await openRuleTable(app, p);
  if (grid) await driver.findElement(By.xpath("//button[.='Grade']")).click();
  // the tooltips of this wheel's counts, not those of the wheel before it
  const freq = await app.invoke('frequency');
  const tips = freq.map((count, i) => `${dd(i + 1)}: ${pt(count)} jogos`).join('|');
  await waitUntil(
    async () => (await script("return [...document.querySelectorAll('.freq-row .fchip')].map((c) => c.title).join('|')")) === tips,
    `the chips do not show this wheel's counts: ${tips}`,
  );
  return freq;
}

/** Where the rows and chips lie, and what is drawn at each chip's centre and just inside its corners. */
const layout = () =>
  script(`
    const area = document.querySelector('.rows-area');
    const dlg = document.querySelector('[role=dialog]').getBoundingClientRect();
    const chips = [...document.querySelectorAll('.freq-row .fchip')].map((c) => {
      const r = c.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(c);
      const points = [[(r.left + r.right) / 2, (r.top + r.bottom) / 2], [r.left + 1, r.top + 1], [r.right - 1, r.top + 1],
        [r.left + 1, r.bottom - 1], [r.right - 1, r.bottom - 1]];
      return {
        title: c.title,
        text: c.textContent,
        fontPx: parseFloat(getComputedStyle(c).fontSize),
        textW: range.getBoundingClientRect().width,
        width: r.width,
        inDialog: r.left >= dlg.left && r.right <= dlg.right && r.top >= dlg.top && r.bottom <= dlg.bottom,
        covered: points.filter(([x, y]) => !c.contains(document.elementFromPoint(x, y))).length,
      };
    });
    return { scrollW: area.scrollWidth, clientW: area.clientWidth, chips, legend: document.querySelector('.freq-legend').textContent };
  `);


async function checkRow(freq) {
  const { scrollW, clientW, chips, legend } = await layout();
  assert.ok(scrollW <= clientW, `the rows are ${scrollW} px wide in a ${clientW} px view`);
  assert.equal(legend, `máx ${pt(Math.max(...freq))}mín ${pt(Math.min(...freq))}`);
  for (const c of chips) {
    assert.ok(c.inDialog, `chip ${c.title} lies outside the dialog`);
    assert.equal(c.covered, 0, `chip ${c.title} is covered at ${c.covered} of its 5 points`);
    assert.ok(c.fontPx >= 10, `chip ${c.title} is written at ${c.fontPx} px`);
    assert.ok(c.textW <= c.width, `the text ${c.text} of chip ${c.title} is ${c.textW} px wide in ${c.width} px`);
  }
  return chips;
}

/** Real pointer clicks at the centres of the first, a middle and the last chip: each highlights its number. */
async function clickChips(v) {
  for (const d of [1, Math.ceil(v / 2), v]) {
    const chip = await driver.findElement(By.css(`.freq-row .cell:nth-of-type(${d + 1}) .fchip`));
    await driver.actions().move({ origin: chip }).click().perform();
    await waitUntil(
      async () => (await script("return document.querySelector('input[aria-label=Dezena]').value")) === dd(d),
      `a click on chip ${dd(d)} did not highlight it`,
    );
    assert.equal(await text('.freq-row .fchip.sel'), await chip.getText());
    assert.equal(await script("return document.querySelector('[role=dialog]') !== null"), true, 'the table closed');
  }
}

before(async () => {
  if (skip) return;
  app = await startApp({ binary: program });
  driver = app.driver;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, PATIENCE_MS, 'not revealed');
  await app.invoke('set_options', { o: { auto_stop: true, time_limit_secs: 1, warn_clear: false, seed: 59087 } });
});
after(async () => {
  await app?.close();
});

test('a large 25-number wheel fits the table and writes its counts short', { skip }, async () => {
  const freq = await tableOf({ v: 25, k: 15, t: 14, m: 15 });
  assert.ok(Math.min(...freq) >= 10_000, `counts from ${Math.min(...freq)}: the wheel is not large enough`);
  const chips = await checkRow(freq);
  // one short form for the whole row: thousands
  for (const c of chips) assert.match(c.text, /^\d+(,\d)?k$/, `chip ${c.title} shows ${c.text}`);
  await clickChips(25);
  await press(Key.ESCAPE);
  await waitUntil(() => script("return document.querySelector('[role=dialog]') === null"), 'the table did not close');
});

test('a small wheel writes its counts as they are', { skip }, async () => {
  const freq = await tableOf({ v: 15, k: 6, t: 4, m: 5 });
  const chips = await checkRow(freq);
  assert.deepEqual(
    chips.map((c) => c.text),
    freq.map(pt),
  );
  await clickChips(15);
});

test('a legend of long counts covers no chip', { skip }, async () => {
  await press(Key.ESCAPE);
  await waitUntil(() => script("return document.querySelector('[role=dialog]') === null"), 'the table did not close');
  // the whole wheel of 11 out of 22 numbers: 705,432 games, each number in 352,716
  const freq = await tableOf({ v: 22, k: 11, t: 11, m: 11 });
  assert.ok(Math.min(...freq) >= 100_000, `counts from ${Math.min(...freq)}`);
  await checkRow(freq);
  await clickChips(22);
});

test('a grid of 60 numbers scrolls sideways with its frequency chips under their columns', { skip }, async () => {
  await press(Key.ESCAPE);
  await waitUntil(() => script("return document.querySelector('[role=dialog]') === null"), 'the table did not close');
  // the host lays 60 numbers out as the sequence
  await tableOf({ v: 60, k: 6, t: 2, m: 2 }, { grid: true });
  // the centres of the head's number cells and of the chips under them, once scrolled to the end
  const offsets = () =>
    script(`
      const centre = (e) => { const r = e.getBoundingClientRect(); return r.left + r.width / 2; };
      const heads = [...document.querySelectorAll('.thead > span')].slice(1, 61).map(centre);
      return [...document.querySelectorAll('.freq-row .fchip')].map((c, i) => Math.round(centre(c) - heads[i]));`);
  await waitUntil(
    () => script("const a = document.querySelector('.rows-area'); a.scrollLeft = a.scrollWidth; return a.scrollLeft > 0"),
    'the grid does not scroll sideways',
  );
  await waitUntil(async () => (await offsets()).every((d) => d === 0), 'the chips are not under their columns');
});
