// The page's web process dies (in real use: out of memory, a graphics driver
// fault). The page is loaded again and shows what the host holds, a run in
// progress included, which it can then stop; after a few deaths in a row the
// page stays down and a message over the window offers to leave (Enter),
// which stops the run and ends the program with exit code 0, as a close
// request from the system (Alt+F4) still does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { promisify } from 'node:util';
import { By } from 'selenium-webdriver';
import { PATIENCE_MS, pageHelpers, startHolding } from './harness.mjs';

const program = process.env.ZELMOR_SLOW_STOP_PROGRAM;
const closeRequest = process.env.ZELMOR_CLOSE_REQUEST;
const skip = !program || !existsSync(program) || !closeRequest;

// A run whose engine waits while the hold file exists: it stays running for
// as long as the test needs.
async function startHeld() {
  const { app, release } = await startHolding({ binary: program });
  // The driver drops its session when the page's process dies; each death
  // is followed by a new one.
  const page = pageHelpers(() => app.driver);
  // Reads the page, or false while there is none to read.
  const ask = async (js) => {
    try {
      return await page.script(js);
    } catch {
      return false;
    }
  };
  const pageUp = () => ask("return !window.__dying && document.querySelector('.main-head h1') !== null");
  const showsRun = () =>
    ask(
      "return !window.__dying && document.querySelector('.sb-item[data-action=stop]')?.getAttribute('aria-disabled') === 'false'" +
        " && document.querySelector('.sys-foot')?.textContent.endsWith('motor rodando')",
    );
  // Kills every web process of the program, once the page has marked itself.
  const killPage = async () => {
    await page.script('window.__dying = true');
    const pids = app.webProcesses();
    assert.ok(pids.length > 0, 'no web process');
    for (const pid of pids) process.kill(pid, 'SIGKILL');
  };
  const done = () => {
    release();
    return app.close();
  };
  await page.waitUntil(pageUp, 'the page did not load');
  const comesBack = async (what, shown = pageUp) => {
    await app.reattach();
    await page.waitUntil(shown, what);
  };
  // A run shown, then three deaths in a row: the page stays down.
  const runAndDieThrice = async () => {
    await app.invoke('start', { mode: 'Full' });
    await page.waitUntil(showsRun, 'the page does not show the run');
    await killPage();
    await comesBack('the page did not come back after its first death');
    await killPage();
    await comesBack('the page did not come back after its second death');
    await killPage();
  };
  return { app, page, showsRun, killPage, comesBack, runAndDieThrice, done };
}

test('a page whose process died comes back, idle and during a run, and stops the run', { skip }, async () => {
  const { app, page, showsRun, killPage, comesBack, done } = await startHeld();
  try {
    await killPage();
    await comesBack('the page did not come back after dying idle');
    assert.equal((await app.invoke('snapshot')).running, false);

    await app.invoke('start', { mode: 'Full' });
    await page.waitUntil(showsRun, 'the page does not show the run');
    await killPage();
    await comesBack('the page came back without the run', showsRun);
    await app.driver.findElement(By.css('.sb-item[data-action=stop]')).click();
    await page.waitUntil(async () => (await app.invoke('snapshot')).running === false, 'the run did not stop');
  } finally {
    await done();
  }
});

test('a page that keeps dying stays down, and a close request stops the run and exits 0', { skip }, async () => {
  const { app, runAndDieThrice, done } = await startHeld();
  try {
    await runAndDieThrice();
    // Until the host has seen the death, the dead page still listens to close
    // requests and one is lost; so the request is repeated until the end.
    const deadline = Date.now() + PATIENCE_MS;
    let code;
    while (code === undefined && Date.now() < deadline) {
      await promisify(execFile)(closeRequest, ['Zelmor']).catch(() => {});
      code = await app.exitCode(1000).catch(() => undefined);
    }
    assert.equal(code, 0, 'the close request did not end the program');
  } finally {
    await done();
  }
});

// The message window that the page stopped, once shown: its id and geometry.
function shownMessage() {
  try {
    const id = execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Janela parada$'], { encoding: 'utf8' })
      .trim()
      .split('\n')[0];
    return id ? { id, ...geometry(id) } : null;
  } catch {
    return null;  // none yet
  }
}

function geometry(id) {
  const out = execFileSync('xdotool', ['getwindowgeometry', '--shell', id], { encoding: 'utf8' });
  const value = (key) => Number(new RegExp(`^${key}=(-?\\d+)$`, 'm').exec(out)[1]);
  return { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
}

test('a page that stays down is covered by a message whose default button ends the program, exit 0', { skip }, async () => {
  const { app, runAndDieThrice, done } = await startHeld();
  try {
    await runAndDieThrice();
    const deadline = Date.now() + PATIENCE_MS;
    let message = null;
    while (!message && Date.now() < deadline) {
      message = shownMessage();
      if (!message) await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok(message, 'no message that the page stopped');
    // Centred on the main window.
    const main = execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Zelmor$'], { encoding: 'utf8' })
      .trim()
      .split('\n')[0];
    const m = geometry(main);
    assert.ok(Math.abs(message.x + message.width / 2 - (m.x + m.width / 2)) <= 2, JSON.stringify({ message, m }));
    assert.ok(Math.abs(message.y + message.height / 2 - (m.y + m.height / 2)) <= 2, JSON.stringify({ message, m }));
    // Transient for it, so that it stays over it.
    const transient = /window id # (0x[0-9a-f]+)/.exec(
      execFileSync('xprop', ['-id', message.id, 'WM_TRANSIENT_FOR'], { encoding: 'utf8' }),
    );
    assert.equal(Number(transient?.[1]), Number(main));
    execFileSync('xdotool', ['windowfocus', '--sync', message.id]);
    execFileSync('xdotool', ['key', 'Return']);
    assert.equal(await app.exitCode(PATIENCE_MS), 0);
  } finally {
    await done();
  }
});
