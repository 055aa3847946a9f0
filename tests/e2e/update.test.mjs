// The update commands in the real program: the page checks the local HTTPS
// server, receives "update-progress" events while the package downloads, and
// the install starts the verified installer and ends the program with code 0.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { removeTemporary, startApp } from './harness.mjs';
import { makeKey, startUpdateServer, updateArgs } from './update-server.mjs';

const binary = process.env.ZELMOR_UPDATE_PROGRAM;

// Records the page's "update-progress" events in window.__updateProgress.
const listenToProgress = `
  const internals = window.__ZELMOR_INTERNALS__;
  const mine = 900001;
  const theirs = internals.runCallback;
  window.__updateProgress = [];
  internals.runCallback = (handler, message) =>
    handler === mine ? window.__updateProgress.push(message.payload) : theirs && theirs(handler, message);
  return internals.invoke('plugin:event|listen', { event: 'update-progress', handler: mine });`;

// Starts update_download in the page, keeps its answer in window.__download
// and answers once the first "update-progress" event has come.
const startDownload = `
  const done = arguments[arguments.length - 1];
  window.__download = window.__ZELMOR_INTERNALS__.invoke('update_download', {})
    .then((text) => ({ ok: true, text }), (e) => ({ ok: false, error: String(e && e.message !== undefined ? e.message : e) }));
  const started = Date.now();
  const seen = () => (window.__updateProgress.length > 0 ? done(true) : Date.now() - started > 50000 ? done(false) : setTimeout(seen, 20));
  seen();`;

test('check, download with progress and install end the program with code 0', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zelmor-update-e2e-'));
  const release = join(folder, 'www');
  mkdirSync(join(release, 'v1/update/linux/x86_64'), { recursive: true });
  const key = makeKey(folder);
  // Any ELF will do as the installer; it is started with the updater's switches and ends at once.
  copyFileSync('/usr/bin/true', join(release, 'pkg'));
  const signature = key.sign(join(release, 'pkg'), 'timestamp:0\tversion:0.2.0');
  writeFileSync(join(release, 'v1/update/linux/x86_64/0.1.1.json'), JSON.stringify({
    version: 'v0.2.0',
    notes: 'Novidades',
    pub_date: '2024-05-01T09:05:00Z',
    // the last chunk held back until an event of the ones before it has come
    platforms: { 'linux-x86_64': { url: '{{server}}/pkg?chunk=4096&hold=hold', signature } },
  }));
  writeFileSync(join(release, 'hold'), '');
  const server = await startUpdateServer(release);
  const app = await startApp({ binary, args: updateArgs(server, key) });
  try {
    assert.deepEqual(await app.invoke('update_check', { lang: 'pt-BR' }),
      { version: '0.2.0', current: '0.1.1', notes: 'Novidades', date: '2024-05-01 9:05:00.0 +00:00:00' });
    await app.driver.executeScript(listenToProgress);
    // the driver runs one command at a time: the page starts the download and answers at its first event
    assert.equal(await app.driver.executeAsyncScript(startDownload), true, 'no progress event');
    rmSync(join(release, 'hold'));
    assert.deepEqual(await app.driver.executeAsyncScript('window.__download.then(arguments[arguments.length - 1])'), { ok: true, text: 'null' });
    // Events travel through the main loop; the last one may land just after the answer.
    let events = [];
    await app.driver.wait(async () => {
      events = await app.driver.executeScript('return window.__updateProgress');
      return events.length > 0 && events.at(-1).done === events.at(-1).total;
    }, 30000).catch(() => undefined);
    assert.ok(events.length > 1, `expected several progress events, got ${JSON.stringify(events)}`);
    assert.equal(events.at(-1).done, events.at(-1).total);

    await app.send('update_install');
    assert.equal(await app.exitCode(), 0);
  } finally {
    await app.close();
    server.stop();
    removeTemporary(folder);
  }
});
