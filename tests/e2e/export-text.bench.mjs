// How long the page waits, in the real window, for the text of a huge wheel
// and for a snapshot sent just after it, beside the same wheel's export to a
// file: the full wheel of 40 6 6 6 (3,838,380 games, 69 MB of text), made by
// the rule. The host's side alone is bench/export_bench.cpp. Prints the
// figures; nothing is asserted. ROUNDS sets the rounds (default 3); more
// programs given in ZELMOR_PROGRAMS (separated by ':') run in turn in each
// round, for a side-by-side with another build.
//
//   ZELMOR_PROGRAM=build/zelmor tests/e2e/xvfb.sh node tests/e2e/export-text.bench.mjs
//
// Measured on the development machine (RelWithDebInfo, the build before the
// change and the one after it alternately, two rounds, 8 cores shared with
// three other builds), from the page's call to its answer:
//                                 before      after
//   export_text (72,929,251 chars)  3,814 to 4,299 ms  2,732 to 2,883 ms
//   snapshot sent just behind it    the same: it waits for the main thread
//   export to a file                  813 to   892 ms    507 to   537 ms
// Of the 2.4 to 2.9 s left for export_text, the host's command takes about
// 0.3 s (bench/export_bench.cpp); making the page's script string of the
// answer took 0.76 s and handing it to the page 0.63 s on the main thread,
// the rest is the page's side.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { startApp, waitUntil } from './harness.mjs';

const programs = (process.env.ZELMOR_PROGRAMS ?? process.env.ZELMOR_PROGRAM ?? '')
  .split(':')
  .filter(Boolean)
  .map((p) => resolve(p));
if (programs.length === 0) throw new Error('ZELMOR_PROGRAM names the program');
const ROUNDS = Number(process.env.ROUNDS ?? 3);

// Sends the command and a snapshot right behind it; the times (ms) until the
// page has each answer, and the first answer's length.
const timed = `
  const [cmd, args, done] = arguments;
  const invoke = window.__ZELMOR_INTERNALS__.invoke;
  const t0 = performance.now();
  const first = invoke(cmd, args).then((text) => [performance.now() - t0, text.length]);
  const snap = invoke('snapshot', {}).then(() => performance.now() - t0);
  Promise.all([first, snap]).then(([[ms, length], snapMs]) => done({ ms, length, snapMs }), (e) => done({ error: String(e) }));`;

async function measure(program) {
  const app = await startApp({ binary: program });
  const folder = mkdtempSync(join(tmpdir(), 'zelmor-export-bench-'));
  try {
    await app.invoke('set_params', { p: { v: 40, k: 6, t: 6, m: 6 } });
    await app.invoke('start', { mode: 'Rule' });
    await waitUntil(
      app.driver,
      async () => {
        const s = await app.invoke('snapshot');
        return s.running === false && s.wheel_len === 3838380;
      },
      'the rule did not finish',
      600000,
    );
    const text = await app.driver.executeAsyncScript(timed, 'export_text', { format: 'Txt' });
    const file = await app.driver.executeAsyncScript(timed, 'export', { path: join(folder, 'V40060606A.TXT'), format: 'Txt' });
    return { text, file };
  } finally {
    await app.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

for (let round = 1; round <= ROUNDS; round++) {
  for (const program of programs) {
    const { text, file } = await measure(program);
    console.log(
      `${program} round ${round}: export_text ${Math.round(text.ms)} ms (${text.length} chars), snapshot behind it ${Math.round(text.snapMs)} ms;` +
        ` export ${Math.round(file.ms)} ms, snapshot behind it ${Math.round(file.snapMs)} ms`,
    );
  }
}
