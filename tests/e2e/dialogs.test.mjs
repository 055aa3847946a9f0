// The confirmation dialogs, the keys list and the text-field menu in the real
// program: clearing asks first, a slow stop shows its dialog only after 300 ms,
// leaving during a run asks and then ends the process, F1 lists the keys, and
// a text field's right click edits its text with undo.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By, Key, until } from 'selenium-webdriver';
import { PATIENCE_MS, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
// Every phase of the engine sees a stop within moments; this program's engine sees it a second late.
const slowStopProgram = process.env.ZELMOR_SLOW_STOP_PROGRAM;
const skipSlowStop = !slowStopProgram || !existsSync(slowStopProgram);

const noLimit = { auto_stop: false, time_limit_secs: 30, warn_clear: true, seed: 7 };

const waitFor = (driver, css, ms = PATIENCE_MS) => driver.wait(until.elementLocated(By.css(css)), ms, `no ${css}`);
const dialogs = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('[role=dialog]')].map((d) => d.getAttribute('aria-label'))");
const press = (driver, ...keys) => driver.actions().keyDown(keys[0]).sendKeys(...keys.slice(1)).keyUp(keys[0]).perform();

async function started(app) {
  await waitFor(app.driver, '.sb-item.hl[data-action=run_full]');
  return app.driver;
}

test('Alt+L with a wheel asks first and, confirmed, clears it', { skip }, async () => {
  const app = await startApp({ binary: program });
  try {
    const driver = await started(app);
    await driver.actions().sendKeys(Key.F9).perform();
    await driver.wait(async () => (await app.invoke('snapshot')).wheel_len > 0, PATIENCE_MS, 'no wheel');
    await waitFor(driver, '.sb-item[data-action=clear]:not(.off)');
    await press(driver, Key.ALT, 'l');
    await waitFor(driver, '[role=dialog][aria-label="Limpar (Alt+L)"]');
    const n = (await app.invoke('snapshot')).wheel_len;
    assert.equal(await driver.findElement(By.css('.dlg-q small')).getText(), `${n} jogos serão descartados.`);
    await driver.findElement(By.xpath("//button[text()='Sim']")).click();
    await driver.wait(async () => (await dialogs(driver)).length === 0, 30000, 'the question stayed');
    const s = await app.invoke('snapshot');
    assert.equal(s.wheel_len, 0);
    assert.equal(s.marked_len, 0);
  } finally {
    await app.close();
  }
});

test('F5 during a run shows nothing for 300 ms, then the stopping dialog, which goes when the run ends', { skip: skipSlowStop }, async () => {
  const app = await startApp({ binary: slowStopProgram });
  try {
    const driver = await started(app);
    // the default set without a time limit anneals for many seconds
    await app.invoke('set_options', { o: noLimit });
    await driver.actions().sendKeys(Key.F8).perform();
    await waitFor(driver, '.led.on', 30000);
    // the page itself notes when F5 arrived and when the dialog came and went
    await driver.executeScript(`
      const log = (window.__stopLog = {});
      window.addEventListener('keydown', (e) => { if (e.key === 'F5') log.key ??= performance.now(); }, true);
      new MutationObserver(() => {
        const open = document.querySelector('[role=dialog][aria-label="Parar (F5)"]') !== null;
        if (open) log.shown ??= performance.now();
        else if (log.shown !== undefined) log.gone ??= performance.now();
      }).observe(document.body, { childList: true, subtree: true });`);
    await driver.actions().sendKeys(Key.F5).perform();
    await driver.wait(async () => (await app.invoke('snapshot')).running === false, 30000, 'the run did not stop');
    const seen = () => driver.executeScript('return window.__stopLog');
    assert.notEqual((await seen()).shown, undefined, 'no stopping dialog: the stop ended within 300 ms');
    await driver.wait(async () => (await seen()).gone !== undefined, 30000, 'the dialog stayed');
    const log = await driver.executeScript('return window.__stopLog');
    assert.ok(log.shown - log.key >= 295, `shown ${log.shown - log.key} ms after F5`);
    assert.equal((await app.invoke('snapshot')).phase, 'Interrompido');
    assert.deepEqual(await dialogs(driver), []);
  } finally {
    await app.close();
  }
});

test('closing the window during a run asks first, and "Parar e sair" ends the process with code 0', { skip }, async () => {
  const app = await startApp({ binary: program });
  try {
    const driver = await started(app);
    await app.invoke('set_options', { o: noLimit });
    await app.invoke('set_params', { p: { v: 30, k: 6, t: 4, m: 6 } });
    await driver.actions().sendKeys(Key.F8).perform();
    await waitFor(driver, '.led.on', 30000);
    await driver.findElement(By.css('.winbtn.close')).click();
    await waitFor(driver, '[role=dialog][aria-label="Sair do Zelmor"]');
    const question = await driver.executeScript(
      "const q = document.querySelector('.dlg-q'); return [q.firstChild.textContent, q.querySelector('small').textContent]",
    );
    assert.equal(question[0], 'O cálculo ainda está rodando.');
    // nothing exported yet: the best wheel so far is named once there is one
    assert.match(question[1], /^Parar o motor e sair\?( O melhor fechamento \((\d{1,3}\.)*\d{1,3} jogos\) não foi exportado\.)?$/);
    // Cancelar goes back and the run goes on
    await driver.findElement(By.xpath("//button[text()='Cancelar']")).click();
    await driver.wait(async () => (await dialogs(driver)).length === 0, 30000);
    assert.equal((await app.invoke('snapshot')).running, true);
    await press(driver, Key.ALT, 'x');
    await waitFor(driver, '[role=dialog][aria-label="Sair do Zelmor"]');
    const leave = await driver.findElement(By.xpath("//button[text()='Parar e sair']"));
    // the session may end with the program before the click is answered
    await leave.click().catch(() => undefined);
    assert.equal(await app.exitCode(), 0);
  } finally {
    await app.close();
  }
});

test('F1 lists the keys', { skip }, async () => {
  const app = await startApp({ binary: program });
  try {
    const driver = await started(app);
    await driver.actions().sendKeys(Key.F1).perform();
    await waitFor(driver, '[role=dialog][aria-label="Teclas (F1)"] .keys-line');
    const lines = await driver.executeScript(
      "return [...document.querySelectorAll('.keys-line')].map((l) => [...l.children].map((c) => c.textContent))",
    );
    assert.equal(lines.length, 19);
    assert.deepEqual(lines.slice(0, 3), [['Ins', 'Parâmetros'], ['Shift+Ins', 'Trocar parâmetros'], ['F9', 'Regra do Ostrand']]);
    assert.deepEqual(lines.at(-1), ['Alt+X', 'Sair']);
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    await driver.wait(async () => (await dialogs(driver)).length === 0, 30000, 'Escape left the list open');
  } finally {
    await app.close();
  }
});

test('a right click in a text field offers its entries; cut, paste and undo edit its text', { skip }, async () => {
  const app = await startApp({ binary: program });
  try {
    const driver = await started(app);
    // the page has no field of its own yet: the test brings one
    const field = await driver.executeScript(`
      const input = document.createElement('input');
      input.value = '01 02 03';
      input.style.cssText = 'position:fixed;left:400px;top:300px;width:80px';
      document.body.append(input);
      return input;`);
    await field.click();
    await driver.executeScript('arguments[0].select()', field);
    const menuAt = async () => {
      await driver.actions().contextClick(field).perform();
      return waitFor(driver, '.ctx', 30000);
    };
    const choose = async (label) => {
      await driver.findElement(By.xpath(`//div[contains(@class,'ctx-item')][.//span[text()='${label}']]`)).click();
      await driver.wait(async () => (await driver.findElements(By.css('.ctx'))).length === 0, 30000);
    };
    const value = () => driver.executeScript('return arguments[0].value', field);

    await menuAt();
    const entries = await driver.executeScript(
      "return [...document.querySelectorAll('.ctx-item')].map((i) => i.querySelector('.ctx-label').textContent + (i.classList.contains('off') ? ' (off)' : ''))",
    );
    assert.deepEqual(entries, ['Desfazer', 'Refazer', 'Recortar', 'Copiar', 'Colar', 'Selecionar tudo']);
    await choose('Recortar');
    await driver.wait(async () => (await value()) === '', 30000, 'not cut');
    assert.equal(await app.invoke('plugin:clipboard-manager|read_text'), '01 02 03');

    await menuAt();
    await choose('Colar');
    await driver.wait(async () => (await value()) === '01 02 03', 30000, 'not pasted');
    await menuAt();
    await choose('Desfazer');
    await driver.wait(async () => (await value()) === '', 30000, 'the paste was not undone');
    await menuAt();
    await choose('Desfazer');
    await driver.wait(async () => (await value()) === '01 02 03', 30000, 'the cut was not undone');
    // Copiar puts the selection on the clipboard and leaves the text alone; the
    // whole text is selected, as a right click elsewhere in it moves the caret
    await app.invoke('plugin:clipboard-manager|write_text', { text: '' });
    await driver.executeScript('arguments[0].select()', field);
    await menuAt();
    await choose('Copiar');
    await driver.wait(async () => (await app.invoke('plugin:clipboard-manager|read_text')) === '01 02 03', 30000, 'not copied');
    assert.equal(await value(), '01 02 03');
  } finally {
    await app.close();
  }
});
