// The program's main loop and memory while a package arrives a byte at a
// time, the body of a hostile or broken server in the smallest pieces TLS
// can carry. Prints the answer times of `snapshot` polled every 100 ms and
// the program's resident memory, before and during the download; nothing is
// asserted. Run under an X server of its own:
//
//   ZELMOR_UPDATE_PROGRAM=build/zelmor-update-test tests/e2e/xvfb.sh node tests/e2e/update-progress.bench.mjs
//
// PACKAGE_KB sets the package's size (default 1024; 20 s or more at the test
// server's pace of one write per byte).
//
// Measured on a busy 8-core machine, 640 KiB in 10.4 s (63,000 pieces a
// second), events paced at 50 ms: 198 events (19 a second); `snapshot` idle
// median 15.0 ms, while downloading 12.8 ms (p95 106 and 190 ms, the machine's
// noise either way); resident memory 158 MiB before, at most 160 MiB during.
// Unpaced, the same kind of body made 52,000 events a second, `snapshot`
// stopped answering within 2 s and memory reached 2 GB.
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { sleep, startApp } from './harness.mjs';
import { makeKey, startUpdateServer, updateArgs } from './update-server.mjs';

const binary = process.env.ZELMOR_UPDATE_PROGRAM;
if (!binary) throw new Error('ZELMOR_UPDATE_PROGRAM names the program');
const PACKAGE_KB = Number(process.env.PACKAGE_KB ?? 1024);
const IDLE_MS = 5000;

// The program's process: the one whose arguments name this server.
function programPid(origin) {
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
      if (args.some((a) => a.includes(binary.split('/').at(-1))) && args.some((a) => a.startsWith(origin))) return pid;
    } catch {
      // gone meanwhile
    }
  }
  throw new Error('the program was not found');
}

const rssMiB = (pid) => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;

function summary(times) {
  const s = [...times].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return `n=${s.length} median=${at(0.5).toFixed(1)} ms p95=${at(0.95).toFixed(1)} ms max=${s.at(-1).toFixed(1)} ms`;
}

// `snapshot` every 100 ms while `going()`; its answer times and the memory.
async function poll(app, pid, going) {
  const times = [];
  const rss = [];
  while (going()) {
    const t0 = performance.now();
    await app.invoke('snapshot');
    times.push(performance.now() - t0);
    rss.push(rssMiB(pid));
    await sleep(100);
  }
  return { times, rss };
}

const folder = mkdtempSync(join(tmpdir(), 'zelmor-update-bench-'));
const www = join(folder, 'www');
mkdirSync(join(www, 'v1/update/linux/x86_64'), { recursive: true });
const key = makeKey(folder);
copyFileSync('/usr/bin/true', join(www, 'pkg'));
truncateSync(join(www, 'pkg'), PACKAGE_KB * 1024);
const signature = key.sign(join(www, 'pkg'), 'timestamp:0\tversion:0.2.0');
writeFileSync(join(www, 'v1/update/linux/x86_64/0.1.1.json'), JSON.stringify({
  version: '0.2.0',
  platforms: { 'linux-x86_64': { url: '{{server}}/pkg?chunk=1', signature } },
}));
const server = await startUpdateServer(www);
const app = await startApp({ binary, args: updateArgs(server, key) });
try {
  const pid = programPid(server.origin);
  await app.invoke('update_check', { lang: 'pt-BR' });
  await app.driver.executeScript(`
    const internals = window.__ZELMOR_INTERNALS__;
    const theirs = internals.runCallback;
    window.__events = 0;
    internals.runCallback = (h, m) => (h === 900002 ? window.__events++ : theirs && theirs(h, m));
    return internals.invoke('plugin:event|listen', { event: 'update-progress', handler: 900002 });`);

  const idleEnd = performance.now() + IDLE_MS;
  const idle = await poll(app, pid, () => performance.now() < idleEnd);

  let downloading = true;
  const t0 = performance.now();
  const download = app.invokeResult('update_download').finally(() => { downloading = false; });
  const during = await poll(app, pid, () => downloading);
  const result = await download;
  const seconds = (performance.now() - t0) / 1000;
  const events = await app.driver.executeScript('return window.__events');

  console.log(`package: ${PACKAGE_KB} KiB a byte at a time, ${seconds.toFixed(1)} s, answer ${JSON.stringify(result.ok ? result.value : result.error)}`);
  console.log(`update-progress events the page received: ${events} (${(events / seconds).toFixed(1)} a second)`);
  console.log(`snapshot, idle:        ${summary(idle.times)}`);
  console.log(`snapshot, downloading: ${summary(during.times)}`);
  console.log(`memory (RSS), idle: ${Math.max(...idle.rss).toFixed(0)} MiB; downloading: first ${during.rss[0].toFixed(0)} MiB, peak ${Math.max(...during.rss).toFixed(0)} MiB, last ${during.rss.at(-1).toFixed(0)} MiB`);
} finally {
  await app.close();
  server.stop();
  rmSync(folder, { recursive: true, force: true });
}
