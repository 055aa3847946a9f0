// Integers past 2^53 in the real program: on 64 numbers, 32 per game, the
// games' ordinals and the count of all games have up to 19 digits, more than
// a double holds. The table shows each ordinal with every digit, "Ir para"
// finds a game by its exact ordinal and names a missing one exactly, and the
// main area and the parameters dialog show C(64,32) whole.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By, Key, until } from 'selenium-webdriver';
import { PATIENCE_MS, pageHelpers, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
let app;
let driver;
const { script, text, waitFor, waitUntil, press } = pageHelpers(() => driver);

const ctrl = (key) => driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
const grouped = (n) => n.toString().replace(/\B(?=(\d{3})+(?!\d))/g, '.');
// Whether the element's text is drawn whole: nothing cut by its own box or by its row, cell or dialog.
const whole = (css) =>
  script(
    `const e = document.querySelector(arguments[0]);
     if (!e) return 'missing';
     const r = e.getBoundingClientRect();
     if (e.scrollWidth > e.clientWidth + 1) return 'cut by its own box';
     for (let p = e.parentElement; p; p = p.parentElement) {
       const s = getComputedStyle(p);
       if (s.overflowX === 'visible') continue;
       const b = p.getBoundingClientRect();
       if (r.left < b.left - 0.5 || r.right > b.right + 0.5) return 'cut by ' + p.className;
     }
     return 'whole';`,
    css,
  );

// The ordinals exactly as the host wrote them.
let ordinals;
const C64_32 = 1832624140942590534n;

before(async () => {
  if (skip) return;
  app = await startApp({ binary: program });
  driver = app.driver;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000, 'not revealed');
  await app.invoke('set_params', { p: { v: 64, k: 32, t: 32, m: 63 } });
  await app.invoke('start', { mode: 'Rule' });
  await driver.wait(async () => {
    const s = await app.invoke('snapshot');
    return !s.running && s.wheel_len > 0;
  }, PATIENCE_MS, 'the rule run did not end');
  const { text: rows } = await app.invokeResult('rows', { offset: 0, limit: 10, query: {} });
  ordinals = [...rows.matchAll(/"ordinal":(\d+)/g)].map((m) => BigInt(m[1]));
  await waitFor('.sb-item[data-action=table]:not(.off)');
});
after(async () => {
  await app?.close();
});

test('the main area shows the count of all games with every digit', { skip }, async () => {
  const row = '.kv > div:nth-child(2)';
  assert.equal(await text(`${row} > .k`), 'Fechamento total');
  await waitUntil(async () => (await text(`${row} > span:last-child`)) === grouped(C64_32), 'no exact full wheel count');
  assert.equal(await whole(`${row} > span:last-child`), 'whole');
});

test('the table shows each ordinal whole, and "Ir para" finds and names ordinals past 2^53 exactly', { skip }, async () => {
  assert.ok(ordinals.length >= 2 && ordinals.every((o) => o > 2n ** 53n), `ordinals ${ordinals}`);
  await press(Key.TAB);
  await waitFor('[role=dialog][aria-label="Fechamento C(64,32,32,63)"]');
  for (const [i, o] of ordinals.entries()) {
    const css = `.trow[data-row="${i + 1}"] .tord`;
    await waitFor(css);
    assert.equal(await text(css), `#${grouped(o)}`);
    assert.equal(await whole(css), 'whole', `row ${i + 1}`);
  }

  // the last row by its ordinal, typed with every digit
  const last = ordinals.length;
  await ctrl('g');
  await waitUntil(() => script("return document.activeElement?.getAttribute('aria-label') === 'Ir para'"), 'Ctrl+G did not focus the field');
  await press(`#${ordinals[last - 1]}`, Key.ENTER);
  await waitUntil(() => script(`return document.querySelector('.trow.cur')?.dataset.row === '${last}'`), `not on row ${last}`);

  // one more than a game's ordinal is no game of this wheel, and is named so digit for digit
  const missing = ordinals[0] + 1n;
  assert.ok(!ordinals.includes(missing));
  for (const o of [missing, 2n ** 64n]) {
    await ctrl('g');
    await press(`#${o}`, Key.ENTER);
    await waitUntil(async () => (await text('.goto-msg')) === `O ordinal #${grouped(o)} não está neste fechamento.`, `no message for #${o}`);
  }
  await press(Key.ESCAPE);
  await press(Key.ESCAPE);
  await waitUntil(async () => (await driver.findElements(By.css('[role=dialog]'))).length === 0, 'the table stays');
});

test('the parameters preview shows C(64,32) formations whole', { skip }, async () => {
  await press(Key.INSERT);
  const dialog = '[role=dialog][aria-label="Parâmetros"]';
  await waitFor(dialog);
  await waitUntil(() => script("return document.activeElement?.id === 'p-v'"), 'Dezenas not focused');
  // Condição 32: C(64,32) formations, past the host's limit, so the set is refused but counted
  await script("document.getElementById('p-m').focus()");
  await press('32');
  await waitUntil(async () => (await text('[data-testid=formacoes]')) === grouped(C64_32), 'no exact formation count');
  assert.equal(await whole('[data-testid=formacoes] span'), 'whole');
  assert.equal(await whole('[data-testid=memoria] span'), 'whole');
  // the largest count two-digit fields give, C(99,49)
  for (const [id, v] of [['p-v', '99'], ['p-m', '49']]) {
    await script(`document.getElementById('${id}').focus()`);
    await press(v);
  }
  await waitUntil(async () => (await text('[data-testid=formacoes]')) === grouped(50445672272782096667406248628n), 'no exact count of C(99,49)');
  assert.equal(await whole('[data-testid=formacoes] span'), 'whole');
  assert.equal(await whole('[data-testid=memoria] span'), 'whole');
  await press(Key.ESCAPE);
});
