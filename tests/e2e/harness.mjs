// Starts the real program under WebKitWebDriver and talks to it through its
// page: invoke host and plug-in commands, read the shell's events, wait for
// the process to end and read its exit code.
//
//   const app = await startApp({ binary: process.env.ZELMOR_FIXTURE });   // args: [...] for the program
//   await app.invoke('janela_pronta');            // resolves with the answer
//   await app.invokeResult('Start');              // { ok, text, value } or { ok: false, error }
//   const code = await app.exitCode();            // after the program ended
//   await app.close();                            // always, in a finally or after()
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, existsSync, rmSync, mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder, By, until } from 'selenium-webdriver';

const here = dirname(fileURLToPath(import.meta.url));

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// Waits until `f` answers true. The deadline is only how long a failing test
// takes to say so: a loaded machine gets all the time it needs.
export const PATIENCE_MS = 30000;
export function waitUntil(driver, f, what, ms = PATIENCE_MS) {
  return driver.wait(async () => (await f()) === true, ms, what);
}

// What a window test reads and drives its page with, on the driver that
// `driver()` gives when they run (a test makes its driver in its `before`);
// the waits take the patient deadline.
export function pageHelpers(driver) {
  const script = (js, ...args) => driver().executeScript(js, ...args);
  return {
    script,
    text: (css) => script('return document.querySelector(arguments[0])?.textContent ?? null', css),
    waitFor: (css, ms = PATIENCE_MS) => driver().wait(until.elementLocated(By.css(css)), ms, `no ${css}`),
    waitUntil: (f, what, ms = PATIENCE_MS) => waitUntil(driver(), f, what, ms),
    press: (...keys) => driver().actions().sendKeys(...keys).perform(),
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

async function waitForPort(port, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    try {
      const res = await fetch(`http://127.0.0.1:${port}/status`);
      if (res.ok) return;
    } catch {
      // not listening yet
    }
    await sleep(50);
  }
  throw new Error(`WebKitWebDriver did not listen on ${port}`);
}

// The environment the program runs in: no accessibility bus, no session bus,
// and WebKit's data and the page's storage in a folder of the test's own.
export function testEnv(home) {
  for (const d of ['data', 'cache', 'config', 'runtime']) mkdirSync(join(home, d), { recursive: true, mode: 0o700 });
  return {
    ...process.env,
    NO_AT_BRIDGE: '1',
    DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent',
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_RUNTIME_DIR: join(home, 'runtime'),
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
  };
}

/**
 * Removes a test's temporary folder. The program's web processes may still be
 * finishing their writes in it after the program has ended, more so on a busy
 * machine, so the removal is tried again for a while and a folder left behind
 * fails nothing: it is temporary.
 */
export function removeTemporary(folder) {
  try {
    rmSync(folder, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
  } catch {
    // still written to after five seconds; the system's temporary folder keeps it
  }
}

// An X server of its own with the given screen ('1366x768x24'), for a test
// that needs a screen other than its file's: `display` for startApp's `env`.
export function startXServer(screen) {
  const child = spawn(join(here, 'xvfb.sh'), ['sh', '-c', 'echo "$DISPLAY"; exec cat >/dev/null'], {
    env: { ...process.env, ZELMOR_XVFB_SCREEN: screen },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) {
        resolve({ display: out.trim(), stop: () => child.stdin.end() });
      }
    });
    child.on('exit', () => reject(new Error(`no X server with screen ${screen}`)));
  });
}

// The program's processes below `root`, whose command line names `name`.
function descendants(root, name) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // the name in parentheses may hold blanks; the parent id follows it
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // ended meanwhile
    }
  }
  const below = (pid) => {
    for (let p = parents.get(pid); p !== undefined && p > 1; p = parents.get(p)) if (p === root) return true;
    return false;
  };
  return [...parents.keys()].filter((pid) => {
    if (!below(pid)) return false;
    try {
      return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(name);
    } catch {
      return false;
    }
  });
}

export async function startApp({ binary, home, args = [], env: extraEnv = {} } = {}) {
  if (!binary) throw new Error('no program given');
  const folder = home ?? mkdtempSync(join(tmpdir(), 'zelmor-e2e-'));
  const exitFile = join(folder, 'exit-code');
  rmSync(exitFile, { force: true });  // left by an earlier start in the same home
  const port = await freePort();
  const env = { ...testEnv(folder), ZELMOR_APP: binary, ZELMOR_EXIT_FILE: exitFile, ...extraEnv };
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  let driver;
  try {
    await waitForPort(port, 10000);
    driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({
        browserName: 'Zelmor',
        'webkitgtk:browserOptions': { binary: join(here, 'run-app.sh'), args: ['--automation', ...args] },
      })
      .build();
    await driver.manage().setTimeouts({ script: 60000 });
    await driver.wait(async () => (await driver.executeScript("return document.getElementById('root')?.dataset.loaded ?? document.readyState")) !== 'loading', 10000);
  } catch (e) {
    driverProcess.kill();
    throw e;
  }

  let ended = false;
  const extraDrivers = [];
  const app = {
    driver,
    folder,
    // The answer of one command, as the page receives it: the JSON text the
    // host wrote (`text`) and its value.
    async invokeResult(cmd, args = {}) {
      const r = await driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         window.__ZELMOR_INTERNALS__.invoke(arguments[0], arguments[1])
           .then((text) => done({ ok: true, text }),
                 (e) => done({ ok: false, error: String(e && e.message !== undefined ? e.message : e) }));`,
        cmd,
        args,
      );
      return r.ok ? { ok: true, text: r.text, value: JSON.parse(r.text) } : r;
    },
    async invoke(cmd, args = {}) {
      const r = await this.invokeResult(cmd, args);
      if (!r.ok) throw new Error(r.error);
      return r.value;
    },
    // Sends a command without waiting for its answer: for commands after
    // which the program ends, possibly before the driver hears back.
    async send(cmd, args = {}) {
      try {
        await driver.executeScript(
          `window.__ZELMOR_INTERNALS__.invoke(arguments[0], arguments[1]).catch(() => {});`,
          cmd,
          args,
        );
      } catch {
        // the session went with the program
      }
    },
    // A new session with the running program, after the driver dropped the
    // last one (it does when the page's web process dies), from a second
    // driver: through the program's remote inspector, whose address the
    // first driver gave it.
    // Tried again until the program takes the session (the driver may not
    // have dropped the last one yet).
    async reattach(ms = PATIENCE_MS) {
      const [pid] = descendants(driverProcess.pid, binary);
      const environ = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
      const targetAddress = environ.find((e) => e.startsWith('WEBKIT_INSPECTOR_SERVER='))?.split('=')[1];
      if (!targetAddress) throw new Error('the program has no inspector address');
      const again = await freePort();
      extraDrivers.push(spawn('WebKitWebDriver', [`--port=${again}`], { env, stdio: ['ignore', 'inherit', 'inherit'] }));
      await waitForPort(again, 10000);
      const deadline = Date.now() + ms;
      for (;;) {
        try {
          this.driver = driver = await new Builder()
            .usingServer(`http://127.0.0.1:${again}`)
            .withCapabilities({ browserName: 'Zelmor', 'webkitgtk:browserOptions': { targetAddress } })
            .build();
          await driver.manage().setTimeouts({ script: 60000 });
          return driver;
        } catch (e) {
          if (Date.now() > deadline) throw e;
          await sleep(250);
        }
      }
    },
    // The ids of the program's web processes (WebKitWebProcess), which draw
    // and run its page.
    webProcesses() {
      return descendants(driverProcess.pid, 'WebKitWebProcess');
    },
    // The program's exit code once it has ended; fails after `ms`.
    async exitCode(ms = 60000) {
      const deadline = Date.now() + ms;
      while (Date.now() < deadline) {
        if (existsSync(exitFile)) {
          const text = readFileSync(exitFile, 'utf8').trim();
          if (text !== '') {
            ended = true;
            return Number(text);
          }
        }
        await sleep(50);
      }
      throw new Error('the program did not end');
    },
    async close() {
      // A session through the inspector leaves the program running when it
      // ends: the window goes first.
      if (!ended && extraDrivers.length > 0) await this.send('plugin:window|destroy');
      if (!ended) {
        try {
          await driver.quit();
          // a busy machine may take long to end it; its folder goes after it
          await this.exitCode(60000);
        } catch {
          // the program may be gone already
        }
      }
      driverProcess.kill();
      for (const d of extraDrivers) d.kill();
      if (!home) removeTemporary(folder);
    },
  };
  return app;
}

// The program whose engine starts a run only once a hold file is gone or the
// run is stopped (ZELMOR_SLOW_STOP_PROGRAM): a run stays running for as long
// as a test needs, until `release()` removes the file.
export async function startHolding(options) {
  const folder = mkdtempSync(join(tmpdir(), 'zelmor-hold-'));
  const hold = join(folder, 'hold');
  writeFileSync(hold, '');
  process.env.ZELMOR_HOLD_FILE = hold;
  try {
    return { app: await startApp(options), release: () => rmSync(folder, { recursive: true, force: true }) };
  } finally {
    delete process.env.ZELMOR_HOLD_FILE;
  }
}

// Runs the program without a driver, for start-ups that fail before any window.
export function runDirect(binary, { env = {}, args = [], ms = 60000 } = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'zelmor-e2e-'));
  return new Promise((resolve, reject) => {
    const child = spawn(binary, args, { env: { ...testEnv(folder), ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => (stdout += d));
    child.stderr.on('data', (d) => (stderr += d));
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('the program did not end'));
    }, ms);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      removeTemporary(folder);
      resolve({ code, signal, stdout, stderr });
    });
  });
}
