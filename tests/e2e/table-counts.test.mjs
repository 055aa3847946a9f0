// The table in the real program on wheels that strain it: a number held by
// thousands of games, whose row list comes in pieces, never shows a count
// it does not know (such as "0 jogos contêm 07"); the filter switch leaves
// the row keys working; and the ordinals of 32 out of 64 numbers, the
// longest there are, fit their column without covering a number.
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

const cursorRow = () => script("return Number(document.querySelector('.trow.cur')?.dataset.row ?? 0)");

// Every text the navigation box shows from now on.
const watchNav = `
  window.__nav = [];
  const nav = document.querySelector('[data-testid=nav]');
  new MutationObserver(() => window.__nav.push(nav.textContent))
    .observe(nav, { subtree: true, childList: true, characterData: true });`;

before(async () => {
  if (skip) return;
  app = await startApp({ binary: program });
  driver = app.driver;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, PATIENCE_MS, 'not revealed');
  // the reduction cut at a second leaves some 9,000 games, a number held by some 4,000 of them
  await app.invoke('set_options', { o: { auto_stop: true, time_limit_secs: 1, warn_clear: false, seed: 59087 } });
});
after(async () => {
  await app?.close();
});

test('a highlighted number held by thousands of games shows only its true count', { skip }, async () => {
  await openRuleTable(app, { v: 25, k: 12, t: 10, m: 12 });
  const field = await driver.findElement(By.css('input[aria-label=Dezena]'));
  for (const d of [7, 8]) {
    const count = await app.invoke('count_with', { dezena: d });
    assert.ok(count > 2048, `${count} games hold ${d}: the list must come in several pieces`);
    const dd = String(d).padStart(2, '0');
    const shown = `${count.toLocaleString('pt-BR')} jogos contêm ${dd}`;
    await script(watchNav);
    await script('arguments[0].select()', field);
    await field.sendKeys(dd);
    await waitUntil(async () => (await text('[data-testid=nav]'))?.startsWith(shown), `no count of ${dd}`);
    const seen = await script('return window.__nav');
    const counts = seen.filter((t) => / jogos contêm /.test(t));
    assert.deepEqual(
      counts.filter((t) => !t.startsWith(shown)),
      [],
      `while the list of ${dd} came the box said: ${[...new Set(seen)].join(' | ')}`,
    );
  }
});

test('after the filter switch is clicked the row keys move the cursor', { skip }, async () => {
  const first = await app.invoke('next_with', { dezena: 8, from: 0, forward: true });
  const second = await app.invoke('next_with', { dezena: 8, from: first, forward: true });
  await driver.actions().move({ origin: await driver.findElement(By.xpath("//div[contains(@class,'toggle')][contains(., 'Mostrar só os destacados')]")) }).click().perform();
  await waitUntil(async () => (await text('.tbl-footer'))?.includes(' destacados'), 'the filter did not turn on');
  await waitUntil(async () => (await cursorRow()) === first, `the cursor is not on the first row holding 08 (${first})`);
  await press(Key.ARROW_DOWN);
  await waitUntil(async () => (await cursorRow()) === second, 'ArrowDown did not move the cursor');
  await press(Key.ESCAPE);
  await waitUntil(async () => (await script("return document.querySelector('[role=dialog]') === null")), 'the table did not close');
});

test('the longest ordinals fit their column and cover no number', { skip }, async () => {
  await openRuleTable(app, { v: 64, k: 32, t: 32, m: 63 });
  // the sequence of 32 numbers is wider than the window: scrolled to its end, every row shows whole
  await waitUntil(async () => (await text('.tbl-footer .miniseg .on')) === 'Sequência', 'not drawn as the sequence');
  await waitUntil(
    () => script("return [...document.querySelectorAll('.trow .tord')].length > 0 && ![...document.querySelectorAll('.trow .tidx')].some((e) => e.textContent === '…')"),
    'rows not drawn',
  );
  const scroll = await script(
    "const a = document.querySelector('.rows-area'); a.scrollLeft = a.scrollWidth; return [a.scrollLeft, a.scrollWidth, a.clientWidth];",
  );
  assert.ok(scroll[1] > scroll[2] && scroll[0] === scroll[1] - scroll[2], `scrolled to ${scroll}`);
  const rows = await script(
    `return [...document.querySelectorAll('.trow[data-row]')].map((r) => {
       const nums = r.querySelector('.tnums').getBoundingClientRect(), right = r.querySelector('.tright');
       return { row: r.dataset.row, ord: right.textContent, over: nums.right - right.getBoundingClientRect().left,
                clipped: right.scrollWidth - right.clientWidth };
     });`,
  );
  assert.ok(rows.length > 0);
  for (const r of rows) {
    assert.ok(r.over <= 0, `row ${r.row}: the ordinal ${r.ord} covers ${r.over} px of the numbers`);
    assert.ok(r.clipped <= 0, `row ${r.row}: the ordinal ${r.ord} is ${r.clipped} px wider than its cell`);
  }
});
