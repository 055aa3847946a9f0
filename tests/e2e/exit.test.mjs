// How the program ends, and its exit codes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startApp, runDirect } from './harness.mjs';

const binary = process.env.ZELMOR_FIXTURE;

test('destroying the window ends the process with exit code 0', async () => {
  const app = await startApp({ binary });
  try {
    await app.send('plugin:window|destroy');
    assert.equal(await app.exitCode(), 0);
  } finally {
    await app.close();
  }
});

test('shutdown_and_exit during a run stops the engine and exits with code 0', async () => {
  const app = await startApp({ binary });
  try {
    await app.invoke('set_options', { o: { auto_stop: false, time_limit_secs: 30, warn_clear: true, seed: 7 } });
    await app.invoke('set_params', { p: { v: 30, k: 6, t: 4, m: 6 } });
    await app.invoke('start', { mode: 'Full' });
    // the run lasts far longer than the deadline below: the end is the stop's
    assert.equal((await app.invoke('snapshot')).running, true);
    await app.send('shutdown_and_exit');
    assert.equal(await app.exitCode(), 0);
  } finally {
    await app.close();
  }
});

test('a start-up that cannot build the shell exits with code 101 and says why', async () => {
  const r = await runDirect(binary, { env: { DISPLAY: '', WAYLAND_DISPLAY: '' } });
  assert.equal(r.code, 101);
  assert.match(r.stderr, /erro ao iniciar o Zelmor/);
});
