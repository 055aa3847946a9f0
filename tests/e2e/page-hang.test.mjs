// A close request from the system (Alt+F4) while a run is active: a page
// that answers asks "sair" and is left to do so; a page whose web process
// does not respond (stopped, or its script in an endless loop) would swallow
// every close, so its process is ended and the program leaves as a close
// with no page does: the run stopped and joined, exit code 0.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { promisify } from 'node:util';
import { PATIENCE_MS, pageHelpers, sleep, startHolding } from './harness.mjs';

const program = process.env.ZELMOR_SLOW_STOP_PROGRAM;
const closeRequest = process.env.ZELMOR_CLOSE_REQUEST;
const skip = !program || !existsSync(program) || !closeRequest;

// A program whose run stays running while the hold file exists.
async function startRunning() {
  const { app, release } = await startHolding({ binary: program });
  const page = pageHelpers(() => app.driver);
  await page.waitUntil(() => page.script("return document.querySelector('.main-head h1') !== null"), 'no page');
  await app.invoke('start', { mode: 'Full' });
  await page.waitUntil(
    () => page.script("return document.querySelector('.sb-item[data-action=stop]')?.getAttribute('aria-disabled') === 'false'"),
    'the page does not show the run',
  );
  return { app, page, release };
}

// The state letter of a process (T: stopped), or null once it is gone.
function processState(pid) {
  try {
    return readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /s, '')[0];
  } catch {
    return null;
  }
}

test('a page that answers a close during a run asks "sair" and is left to do so', { skip }, async () => {
  const { app, page, release } = await startRunning();
  try {
    await promisify(execFile)(closeRequest, ['Zelmor']);
    const asks = () => page.script("return document.body.textContent.includes('O cálculo ainda está rodando.')");
    await page.waitUntil(asks, 'the page did not ask before leaving');
    // Well past the time a page has to show that it responds.
    await sleep(8000);
    assert.equal(await asks(), true);
    assert.equal((await app.invoke('snapshot')).running, true);
  } finally {
    release();
    await app.close();
  }
});

// Two ways a page stops answering: its web process stopped, or its script
// looping for ever.
// The loop starts a moment later than the script's own answer, which the
// driver waits for; a close that comes before it is taken up by the page
// (which asks "sair"), so the close is asked for again until the end.
const hangs = [
  ['stopped', (app, pids) => pids.forEach((pid) => process.kill(pid, 'SIGSTOP')), false],
  ['in an endless loop', (app) => app.driver.executeScript('setTimeout(() => { for (;;); }, 300)'), true],
];

for (const [how, hang, again] of hangs) {
  test(`a close request to a page whose web process is ${how} ends that process and the program, exit 0`, { skip }, async () => {
    const { app, release } = await startRunning();
    const pids = app.webProcesses();
    try {
      assert.ok(pids.length > 0, 'no web process');
      await hang(app, pids);
      let code;
      const until = Date.now() + (again ? PATIENCE_MS : 0);
      await promisify(execFile)(closeRequest, ['Zelmor']);
      code = await app.exitCode(again ? 5000 : 15000).catch(() => undefined);
      while (code === undefined && Date.now() < until) {
        // The window may be gone by now, the program on its way out.
        await promisify(execFile)(closeRequest, ['Zelmor']).catch(() => {});
        code = await app.exitCode(5000).catch(() => undefined);
      }
      assert.equal(code, 0, 'the close request did not end the program');
      // No web process is left behind, stopped or busy for good.
      const deadline = Date.now() + 15000;
      const left = () => pids.filter((pid) => ![null, 'Z'].includes(processState(pid)));
      while (left().length > 0 && Date.now() < deadline) await sleep(100);
      assert.deepEqual(left(), []);
    } finally {
      for (const pid of pids) {
        if (![null, 'Z'].includes(processState(pid))) process.kill(pid, 'SIGKILL');
      }
      release();
      await app.close();
    }
  });
}
