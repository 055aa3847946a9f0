// The real page in the real program: a rule run started with F9 is followed
// by the status bar and the sidebar, and the saved session survives a restart.
// The run is held before its engine starts (see README.md), so the running
// state is read while it lasts, however fast the rule has become.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { By, Key, until } from 'selenium-webdriver';
import { PATIENCE_MS, removeTemporary, startApp } from './harness.mjs';

const program = process.env.ZELMOR_SLOW_STOP_PROGRAM;
const skip = !program || !existsSync(program);

const params = { v: 27, k: 6, t: 4, m: 5 };

// The text content, whether or not the driver deems the element displayed.
async function text(driver, css) {
  return driver.executeScript('return document.querySelector(arguments[0])?.textContent ?? null', css);
}

async function waitFor(driver, css, ms = PATIENCE_MS) {
  return driver.wait(until.elementLocated(By.css(css)), ms, `no ${css}`);
}

function saved(driver) {
  return driver.executeScript("return JSON.parse(localStorage.getItem('zelmor.v2') ?? '{}')");
}

test('a rule run started with F9 is followed on the page and its session survives a restart', { skip }, async () => {
  const home = mkdtempSync(join(tmpdir(), 'zelmor-page-e2e-'));
  const hold = join(home, 'hold');
  writeFileSync(hold, '');
  process.env.ZELMOR_HOLD_FILE = hold;
  try {
    let app = await startApp({ binary: program, home });
    try {
      const { driver } = app;
      // revealed by the page: janela_pronta also focuses the window, the host's own fallback does not
      await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000, 'not revealed');
      await driver.wait(async () => (await app.invoke('plugin:window|is_focused')) === true, 30000, 'not focused');
      const root = await driver.executeScript('return [document.documentElement.className, document.documentElement.dataset.theme]');
      assert.deepEqual(root, ['in-shell noframe', 'light']);
      await waitFor(driver, '.sb-item.hl[data-action=run_full]');
      assert.equal(await text(driver, '[data-testid=limite]'), 'Parada automática 30 s');
      await app.invoke('set_params', { p: params });

      await driver.actions().sendKeys(Key.F9).perform();
      await waitFor(driver, '.led.on');
      await waitFor(driver, '.sb-item.hl[data-action=stop]');
      assert.match(await driver.findElement(By.css('.sb-item[data-action=run_rule]')).getAttribute('class'), /\boff\b/);
      assert.equal(await text(driver, '.statusbar .msg'), 'Trabalhando... F5 para parar');
      assert.equal(await text(driver, '[data-testid=limite]'), 'Sem parada automática');

      rmSync(hold);
      await waitFor(driver, '.led:not(.on)', 60000);
      await driver.wait(async () => (await driver.findElements(By.css('.sb-item.hl'))).length === 0, PATIENCE_MS, 'an action stays highlighted');
      const games = await text(driver, '[data-testid=limite]');
      assert.match(games, /^\d{1,3}(\.\d{3})* jogos$/);

      await driver.wait(async () => (await saved(driver)).historico?.length === 1, PATIENCE_MS, 'the run is not in the saved history');
      const session = await saved(driver);
      assert.deepEqual(session.params, params);
      assert.equal(session.historico.length, 1);
      assert.equal(session.historico[0].modo, 'Regra do Ostrand');
      assert.equal(`${session.historico[0].jogos} jogos`, games.replace(/\./g, ''));
    } finally {
      await app.close();
    }

    app = await startApp({ binary: program, home });
    try {
      const { driver } = app;
      await waitFor(driver, '.sb-item.hl[data-action=run_full]');
      // the page pushed the saved parameters back to the host
      assert.deepEqual((await app.invoke('snapshot')).params, params);
      const session = await saved(driver);
      assert.equal(session.historico.length, 1);
      assert.deepEqual(session.recentes.slice(0, 1), ['27/6/4/5']);
    } finally {
      await app.close();
    }
  } finally {
    delete process.env.ZELMOR_HOLD_FILE;
    removeTemporary(home);
  }
});
