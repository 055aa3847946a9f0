// An idle page in the real program: the host's answers reach it as the host
// wrote them, so idle polls change nothing: no session write and no new
// tooltip question while the pointer rests on an item.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By } from 'selenium-webdriver';
import { startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);

const js = (driver, script, ...args) => driver.executeScript(script, ...args);

// Counts the page's session writes and host commands from now on.
const watch = `
  window.__seen = { writes: 0, cmds: [] };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (key === 'zelmor.v2') __seen.writes++;
    return setItem.call(this, key, value);
  };
  const internals = window.__ZELMOR_INTERNALS__;
  const invoke = internals.invoke;
  internals.invoke = (cmd, args) => (__seen.cmds.push(cmd), invoke(cmd, args));`;

const seen = async (driver) => {
  const { writes, cmds } = await js(driver, 'return window.__seen');
  const count = (name) => cmds.filter((c) => c === name).length;
  return { writes, snapshots: count('snapshot'), tooltips: count('tooltip_for') };
};

test('answers keep the host key order', { skip }, async () => {
  const app = await startApp({ binary: program });
  try {
    for (let i = 0; i < 5; i++) {
      const { text, value } = await app.invokeResult('snapshot');
      assert.ok(text.startsWith('{"params":{"v":15,"k":6,"t":4,"m":5},"prev_params":null,"preview":{'), text);
      assert.deepEqual(Object.keys(value.options), ['auto_stop', 'time_limit_secs', 'warn_clear', 'seed']);
      assert.deepEqual(Object.keys(value).slice(-4), ['enabled', 'suggested', 'status', 'wheel_replacements']);
    }
  } finally {
    await app.close();
  }
});

test('an idle page neither rewrites its session nor asks the hovered tooltip again', { skip }, async () => {
  const app = await startApp({ binary: program });
  try {
    const { driver } = app;
    await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000, 'not revealed');
    await driver.wait(async () => (await js(driver, "return localStorage.getItem('zelmor.v2')")) !== null, 30000, 'no session');
    await js(driver, watch);
    await driver.actions().move({ origin: await driver.findElement(By.css('.sb-item[data-action=restore]')) }).perform();
    await driver.wait(async () => (await js(driver, "return document.querySelector('.statusbar .msg.hover') !== null")) === true, 30000, 'no tooltip');

    // five idle polls, however long they take to come
    await driver.wait(async () => (await seen(driver)).snapshots >= 5, 60000, 'fewer than five polls');
    const idle = await seen(driver);
    assert.equal(idle.writes, 0, 'the session was written while nothing changed');
    assert.equal(idle.tooltips, 1, 'the tooltip was asked again while nothing changed');

    // a change of what the session holds is written at once
    const { value: snap } = await app.invokeResult('snapshot');
    await app.invoke('set_options', { o: { ...snap.options, seed: 4242 } });
    await driver.wait(async () => (await seen(driver)).writes === 1, 30000, 'the new seed was not saved');
    const saved = await js(driver, "return JSON.parse(localStorage.getItem('zelmor.v2'))");
    assert.equal(saved.options.seed, 4242);
  } finally {
    await app.close();
  }
});
