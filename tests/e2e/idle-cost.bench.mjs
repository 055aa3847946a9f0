// What the program costs while nothing runs, beside the least a WebKitGTK
// window costs, in one run on one X server; and the page's work per snapshot
// during a run polled every 100 ms. Prints the figures; nothing is asserted.
//
//   ZELMOR_PROGRAM=build/zelmor tests/e2e/xvfb.sh node tests/e2e/idle-cost.bench.mjs
//
// Idle: the program (the page polling the snapshot every 500 ms and the
// system reading every second, as always), a minimal window (an undecorated
// 1280 x 800 GTK window with one web view showing a static page,
// bench/minimal_webview.c, built here with cc) and the same window changing
// one text a second start side by side, without a driver, in the same
// environment as the window tests. After they settle,
// the processor time of each whole process tree (the program or the minimal
// window and every WebKit process below it) is read from /proc at the start
// and the end of IDLE_S seconds, as a share of one core; memory is the trees'
// summed resident size at the end.
//
// Per snapshot: the program again, under the WebDriver harness, first idle
// (counting the polls the page makes, so a cheaper idle is seen to still
// poll), then in a Full run of 15/6/4/5 with a 300 s limit. The page
// measures each snapshot it takes in as "zelmor:snapshot" (from the start of
// the store's render to the end of the commit it caused, nothing when it
// changed nothing), collected by a PerformanceObserver.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { sleep, startApp, testEnv } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const program = process.env.ZELMOR_PROGRAM && resolve(process.env.ZELMOR_PROGRAM);
if (!program) throw new Error('ZELMOR_PROGRAM names the program');
const IDLE_S = Number(process.env.IDLE_S ?? 60);
const SETTLE_S = Number(process.env.SETTLE_S ?? 10);
const RUN_S = Number(process.env.RUN_S ?? 20);

const TICK = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());
const PAGE = Number(execFileSync('getconf', ['PAGESIZE'], { encoding: 'utf8' }).trim());

/** pid -> { ppid, ticks (user + system), rss bytes, name } of every process now. */
function processes() {
  const all = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // the name may hold spaces and parentheses: the fields start after the last ")"
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const f = stat.slice(close + 2).split(' ');
      // f[0] is field 3 (state): ppid is field 4, utime 14, stime 15, rss 24
      all.set(Number(entry), {
        ppid: Number(f[1]),
        ticks: Number(f[11]) + Number(f[12]),
        rss: Number(f[21]) * PAGE,
        name,
      });
    } catch {
      // gone while read
    }
  }
  return all;
}

/** The processes of the tree under `root`, root included. */
function tree(all, root) {
  const inTree = new Map();
  const add = (pid) => {
    const p = all.get(pid);
    if (!p || inTree.has(pid)) return;
    inTree.set(pid, p);
    for (const [child, c] of all) if (c.ppid === pid) add(child);
  };
  add(root);
  return inTree;
}

/** The tree's processor time between two readings, in ticks (a process born between them counts whole). */
function ticksBetween(before, after) {
  let sum = 0;
  for (const [pid, p] of after) sum += p.ticks - (before.get(pid)?.ticks ?? 0);
  return sum;
}

const mib = (bytes) => (bytes / 2 ** 20).toFixed(0);
const loadavg = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

function buildMinimal(dir) {
  const out = join(dir, 'minimal-webview');
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', 'webkit2gtk-4.1'], { encoding: 'utf8' })
    .trim()
    .split(/\s+/);
  execFileSync('cc', ['-O2', '-o', out, join(here, '../../bench/minimal_webview.c'), ...flags], { stdio: 'inherit' });
  return out;
}

async function idleCost() {
  const dir = mkdtempSync(join(tmpdir(), 'zelmor-idle-'));
  const minimalBinary = buildMinimal(dir);
  const children = [];
  const start = (name, binary, args = []) => {
    const child = spawn(binary, args, {
      env: testEnv(join(dir, name)),
      stdio: ['ignore', 'ignore', 'inherit'],
    });
    children.push(child);
    return child;
  };
  try {
    const started = {
      zelmor: start('zelmor', program),
      minimal: start('minimal', minimalBinary),
      // the same window changing one text a second: the least a window costs
      // whose screen changes every second, as the system panel's does
      'min+tick': start('tick', minimalBinary, ['--tick']),
    };
    const names = Object.keys(started);
    await sleep(SETTLE_S * 1000);
    const load0 = loadavg();
    const all0 = processes();
    const t0 = process.hrtime.bigint();
    const before = Object.fromEntries(names.map((n) => [n, tree(all0, started[n].pid)]));
    await sleep(IDLE_S * 1000);
    const all1 = processes();
    const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
    const after = Object.fromEntries(names.map((n) => [n, tree(all1, started[n].pid)]));
    console.log(`idle, ${seconds.toFixed(1)} s after ${SETTLE_S} s to settle; load ${load0} -> ${loadavg()}`);
    for (const name of names) {
      const share = (ticks) => ((100 * ticks) / TICK / seconds).toFixed(2);
      const parts = [...after[name]].map(
        ([pid, p]) => `${p.name} ${share(p.ticks - (before[name].get(pid)?.ticks ?? 0))} %`,
      );
      const rss = [...after[name].values()].reduce((a, p) => a + p.rss, 0);
      console.log(
        `${name.padEnd(8)} ${share(ticksBetween(before[name], after[name])).padStart(6)} % of one core, ` +
          `${mib(rss)} MiB resident (${parts.join(', ')})`,
      );
    }
  } finally {
    for (const child of children) child.kill();
    await sleep(500);
    rmSync(dir, { recursive: true, force: true });
  }
}

// "zelmor:main" is the main area's own render and commit, which older builds
// measure too: the figure to compare a build without "zelmor:snapshot" by.
const probe = `
  const p = (window.__probe = { work: [], main: [], calls: {}, on: true });
  const observer = new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (!p.on) continue;
      if (e.name === 'zelmor:snapshot') p.work.push(e.duration);
      if (e.name === 'zelmor:main') p.main.push(e.duration);
    }
  });
  observer.observe({ type: 'measure' });
  p.stop = () => observer.disconnect();
  const inner = window.__ZELMOR_INTERNALS__;
  if (!inner.__counted) {
    const invoke = inner.invoke.bind(inner);
    inner.invoke = (name, args) => {
      const now = window.__probe;
      if (now && now.on) now.calls[name] = (now.calls[name] ?? 0) + 1;
      return invoke(name, args);
    };
    inner.__counted = true;
  }
`;

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const q = (f) => s[Math.min(s.length - 1, Math.floor(f * s.length))];
  return s.length === 0
    ? 'none'
    : `n ${s.length}, p50 ${q(0.5).toFixed(2)}, p95 ${q(0.95).toFixed(2)}, max ${s[s.length - 1].toFixed(2)} ms`;
};

async function watch(driver, ms) {
  await driver.executeScript(probe);
  await sleep(ms);
  return driver.executeScript(
    'const p = window.__probe; p.on = false; p.stop(); return { work: p.work, main: p.main, calls: p.calls };',
  );
}

async function perSnapshot() {
  const app = await startApp({ binary: program });
  try {
    const { driver } = app;
    await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 10000);
    await driver.wait(async () => driver.executeScript("return !!document.querySelector('.main-head')"), 10000);
    await sleep(3000);
    const idle = await watch(driver, 10000);
    console.log(`idle 10 s: page calls ${JSON.stringify(idle.calls)}`);
    console.log(`idle: page work per snapshot: ${stats(idle.work)}; main area renders: ${stats(idle.main)}`);
    await app.invoke('set_options', {
      o: {
        auto_stop: true,
        time_limit_secs: 300,
        warn_clear: true,
        seed: 59087,
      },
    });
    await app.invoke('start', { mode: 'Full' });
    await sleep(2000);
    const load0 = loadavg();
    const run = await watch(driver, RUN_S * 1000);
    console.log(`run ${RUN_S} s (load ${load0} -> ${loadavg()}): page calls ${JSON.stringify(run.calls)}`);
    console.log(`run: page work per snapshot: ${stats(run.work)}; main area renders: ${stats(run.main)}`);
    await app.invoke('stop');
  } finally {
    await app.close();
  }
}

if (!process.env.SKIP_IDLE) await idleCost();
if (!process.env.SKIP_RUN) await perSnapshot();
