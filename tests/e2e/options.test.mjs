// The options dialog in the real program: a drawn seed taken back by Cancel,
// and a limit of an hour and a half that survives the dialog and a restart.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { By, Key, until } from 'selenium-webdriver';
import { PATIENCE_MS, removeTemporary, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
const dialog = '[role=dialog][aria-label="Opções"]';

function page(app) {
  const { driver } = app;
  const js = (script, ...args) => driver.executeScript(script, ...args);
  const until_ = (f, what, ms = 30000) => driver.wait(async () => (await f()) === true, ms, what);
  const options = async () => (await app.invoke('snapshot')).options;
  return {
    js,
    until_,
    options,
    async ready() {
      await driver.wait(until.elementLocated(By.css('.sb-item.hl[data-action=run_full]')), PATIENCE_MS, 'no snapshot');
    },
    async open() {
      await driver.findElement(By.css('.sb-item[data-action=options]')).click();
      await driver.wait(until.elementLocated(By.css(dialog)), 30000, 'no dialog');
    },
    async closed() {
      await until_(async () => (await js(`return document.querySelector('${dialog}') === null`)) === true, 'still open');
    },
    button: (label) => driver.findElement(By.xpath(`//*[@role='dialog']//button[normalize-space(.)='${label}']`)),
    // WebKitWebDriver keeps Ctrl held after a chord, so the text is selected as a click into it would
    async retype(el, ...keys) {
      await js('arguments[0].select()', await el);
      await (await el).sendKeys(...keys);
    },
    free: () => driver.findElement(By.css(`${dialog} .od-free`)),
    seed: () => driver.findElement(By.css(`${dialog} .od-seed-input`)),
    checkedPresets: () => js(`return [...document.querySelectorAll('${dialog} .od-limit [aria-checked=true]')].map((b) => b.textContent)`),
  };
}

test('"Nova semente" then Cancel leaves the host\'s seed as it was', { skip }, async () => {
  const app = await startApp({ binary: program });
  try {
    const p = page(app);
    await p.ready();
    const before = await p.options();
    await p.open();
    await p.button('Nova semente').click();
    await p.until_(async () => (await p.seed().getAttribute('value')) !== String(before.seed), 'no new seed');
    const drawn = Number(await p.seed().getAttribute('value'));
    assert.equal((await p.options()).seed, drawn, 'the host stores the drawn seed at once');
    await p.button('Cancelar').click();
    await p.closed();
    await p.until_(async () => (await p.options()).seed === before.seed, 'the seed was not restored');
    assert.deepEqual(await p.options(), before);
  } finally {
    await app.close();
  }
});

test('an automatic stop of an hour and a half survives the dialog as 90:00, bad input and a restart', { skip }, async () => {
  const home = mkdtempSync(join(tmpdir(), 'zelmor-options-e2e-'));
  try {
    let app = await startApp({ binary: program, home });
    let p = page(app);
    try {
      await p.ready();
      await p.open();
      assert.deepEqual(await p.checkedPresets(), ['30 s']);
      // h:mm:ss is not a limit; minutes past 59 are
      await p.free().sendKeys('1:30:00');
      assert.match(await p.free().getAttribute('class'), /\bbad-in\b/);
      await p.retype(p.free(), '90:00');
      assert.doesNotMatch(await p.free().getAttribute('class'), /\bbad-in\b/);
      assert.deepEqual(await p.checkedPresets(), []);
      await p.button('OK').click();
      await p.closed();
      const set = await p.options();
      assert.equal(set.time_limit_secs, 5400);

      // opened and confirmed unchanged
      await p.open();
      assert.equal(await p.free().getAttribute('value'), '90:00');
      assert.deepEqual(await p.checkedPresets(), []);
      await p.button('OK').click();
      await p.closed();
      assert.deepEqual(await p.options(), set);

      // an unreadable limit and an empty seed change nothing
      await p.open();
      await p.retype(p.free(), '2:75');
      assert.equal(await p.free().getAttribute('value'), '2:75');
      assert.match(await p.free().getAttribute('class'), /\bbad-in\b/);
      await p.retype(p.seed(), Key.BACK_SPACE, 'x');
      assert.equal(await p.seed().getAttribute('value'), '');
      await p.button('OK').click();
      await p.closed();
      assert.deepEqual(await p.options(), set);
      await p.until_(async () => (await p.js("return JSON.parse(localStorage.getItem('zelmor.v2') ?? '{}').options?.time_limit_secs")) === 5400, 'not saved');
    } finally {
      await app.close();
    }

    app = await startApp({ binary: program, home });
    p = page(app);
    try {
      await p.ready();
      assert.equal((await p.options()).time_limit_secs, 5400);
      await p.open();
      assert.equal(await p.free().getAttribute('value'), '90:00');
      await p.button('Cancelar').click();
      await p.closed();
      assert.equal(await p.js("return document.querySelector('[data-testid=limite]').textContent"), 'Parada automática 90 min');
    } finally {
      await app.close();
    }
  } finally {
    removeTemporary(home);
  }
});
