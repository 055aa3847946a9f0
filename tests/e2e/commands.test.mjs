// Page requests: the program's commands, the plug-in commands and what the
// shell refuses.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startApp, sleep } from './harness.mjs';

const binary = process.env.ZELMOR_FIXTURE;
let app;

// Polls until f answers true; the window's own work runs on its event loop.
async function waitUntil(f, ms = 30000) {
  await app.driver.wait(async () => (await f()) === true, ms);
}

before(async () => {
  app = await startApp({ binary });
});
after(async () => {
  await app?.close();
});

test('a command answers the page with its JSON value', async () => {
  assert.equal(await app.invoke('app_version'), '0.1.1');
  const snap = await app.invoke('snapshot');
  assert.deepEqual(snap.params, { v: 15, k: 6, t: 4, m: 5 });
});

test('argument errors and unknown names come back to the page as error texts', async () => {
  const cases = [
    ['start', {}, 'invalid args `mode` for command `start`: command start missing required key mode'],
    ['Start', { mode: 'Full' }, 'Command Start not found'],
    ['plugin:window|set_background_color', { value: '#abc' },
      'invalid args `value` for command `plugin:window|set_background_color`: expected a colour #RRGGBB or #RRGGBBAA'],
    // Only mail, telephone and web addresses are opened.
    ['plugin:opener|open_url', { url: 'file:///etc/passwd' }, 'the address file:///etc/passwd is not allowed'],
  ];
  for (const [cmd, args, error] of cases) {
    assert.deepEqual(await app.invokeResult(cmd, args), { ok: false, error }, cmd);
  }
});

test('arguments nested deeper than 64 levels are refused as they are read', async () => {
  const nested = (levels) => {
    let args = { a: 0 };
    for (let i = 1; i < levels; i += 1) args = { a: args };
    return args;
  };
  assert.deepEqual(await app.invokeResult('snapshot', nested(200)), {
    ok: false,
    error: '[json.exception.parse_error.101] parse error: JSON nested deeper than 64 levels',
  });
  assert.equal((await app.invokeResult('snapshot', nested(64))).ok, true);
});

test('plug-in commands outside the capability are refused before any plug-in runs', async () => {
  for (const cmd of ['plugin:shell|execute', 'plugin:fs|read_file', 'plugin:window|set_title', 'plugin:window']) {
    assert.deepEqual(await app.invokeResult(cmd, {}), { ok: false, error: `Command ${cmd} not allowed` }, cmd);
  }
});

test('the plug-ins the page uses answer inside the capability', async () => {
  assert.equal(await app.invoke('plugin:app|version'), '0.1.1');
  await app.invoke('plugin:clipboard-manager|write_text', { text: 'jogo 01 02 03' });
  assert.equal(await app.invoke('plugin:clipboard-manager|read_text'), 'jogo 01 02 03');
  const docs = await app.invoke('plugin:path|resolve_directory', { directory: 'Document' });
  assert.equal(await app.invoke('plugin:path|join', { paths: [docs, 'V15060405A.TXT'] }), `${docs}/V15060405A.TXT`);
  assert.equal(await app.invoke('plugin:window|set_background_color', { label: 'main', value: '#1E1F22' }), null);
  assert.equal(await app.invoke('plugin:webview|set_webview_background_color', { label: 'main', value: '#1e1f22' }), null);
  assert.equal(await app.invoke('plugin:window|is_maximized'), false);
});

test('the window cannot be made smaller than 1120 x 720', async () => {
  await app.driver.manage().window().setRect({ width: 800, height: 600 });
  // The resize is carried out by the loop, in steps; a busy machine takes its time.
  const clamped = (size) => size.width === 1120 && size.height === 720;
  await waitUntil(async () => clamped(await app.invoke('plugin:window|inner_size')));
  assert.deepEqual(await app.invoke('plugin:window|inner_size'), { width: 1120, height: 720 });
  await app.driver.manage().window().setRect({ width: 1280, height: 800 });
  await waitUntil(async () => (await app.invoke('plugin:window|inner_size')).width === 1280);
});

test('a close request goes to the page while it listens, and the window stays', async () => {
  await app.invoke('plugin:event|listen', { event: 'zelmor://close-requested', target: { kind: 'Any' }, handler: 3 });
  assert.equal(await app.invoke('plugin:window|close'), null);
  const delivered = () => app.driver.executeScript(
    "return window.fixtureEvents.some(([h, m]) => h === 3 && m.event === 'zelmor://close-requested')");
  await waitUntil(delivered);
  assert.notEqual(await app.invoke('plugin:window|is_visible'), null);
});

test('navigation away from the embedded page is refused', async () => {
  for (const target of ['https://example.com/', 'file:///etc/hostname', 'data:text/html,<p>x</p>']) {
    await app.driver.executeScript('location.href = arguments[0]', target);
    await sleep(300);
    assert.equal(await app.driver.executeScript('return location.href'), 'zelmor://app/index.html', target);
  }
});
