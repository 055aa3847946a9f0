// Changing the highlighted number in the table, in the real program, on a
// large wheel (15 of 25 numbers, the rule's reduction cut at one second:
// 60,000 to 94,000 games) and on a small one (10 of 20 numbers, some 300 to
// 700 games) in the same run. Not part of the test run:
//   ZELMOR_PROGRAM=build/zelmor tests/e2e/xvfb.sh node tests/e2e/table-highlight.bench.mjs
// Each change types another number into the "Dezena" field; the table then
// asks the host for the list of every row holding it. Per change:
// - time to the count: from the typing to the navigation box showing the
//   number's true count (the host's `count_with`, asked beforehand);
// - longest frame gap: the longest interval between two animation frames
//   from the typing until 200 ms after the count showed (no frame means a
//   page that does not respond);
// - false counts: navigation texts seen on the way with another count of
//   the number (such as "0 jogos contêm 07");
// - list requests: the `rows` requests of the highlighted rows it made.
import { existsSync } from 'node:fs';
import { Key } from 'selenium-webdriver';
import { startApp } from './harness.mjs';
import { openLargeTable, openTableOf } from './large-table.mjs';

const program = process.env.ZELMOR_PROGRAM;
if (!program || !existsSync(program)) throw new Error('set ZELMOR_PROGRAM to build/zelmor');
const changes = Number(process.env.CHANGES ?? 12);

const app = await startApp({ binary: program });
const { driver } = app;

const change = (d, count) =>
  driver.executeAsyncScript(
    `const [d, count, done] = arguments;
     const dd = String(d).padStart(2, '0');
     const expected = count.toLocaleString('pt-BR') + ' jogos contêm ' + dd;
     const internals = window.__ZELMOR_INTERNALS__;
     const invoke = internals.invoke;
     let requests = 0;
     internals.invoke = (cmd, args) => {
       if (cmd === 'rows' && typeof args === 'object' && args.query && args.query.only_highlighted) requests++;
       return invoke(cmd, args);
     };
     const nav = document.querySelector('[data-testid=nav]');
     const input = document.querySelector('input[aria-label=Dezena]');
     const seen = new Set();
     let shown = null, last = null, longest = 0, frames = true, start = 0;
     const frame = (now) => {
       if (last !== null) longest = Math.max(longest, now - last);
       last = now;
       if (frames) requestAnimationFrame(frame);
     };
     const look = () => {
       const text = nav.textContent;
       seen.add(text);
       if (shown === null && text.startsWith(expected)) {
         shown = performance.now();
         obs.disconnect();
         setTimeout(() => {
           frames = false;
           internals.invoke = invoke;
           const falses = [...seen].filter((t) => {
             const m = /^([\\d.]+) jogos contêm (\\d\\d)/.exec(t);
             return m && m[2] === dd && !t.startsWith(expected);
           });
           done({ toCount: shown - start, longest, falses, requests });
         }, 200);
       }
     };
     const obs = new MutationObserver(look);
     obs.observe(nav, { subtree: true, childList: true, characterData: true });
     requestAnimationFrame((now) => {
       last = now;
       requestAnimationFrame(frame);
       start = performance.now();
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, dd);
       input.dispatchEvent(new Event('input', { bubbles: true }));
       look();
     });`,
    d,
    count,
  );

async function measure(len) {
  const results = [];
  for (let i = 0; i < changes; i++) {
    const d = 1 + ((i * 7) % 20);
    const count = await app.invoke('count_with', { dezena: d });
    results.push(await change(d, count));
    await driver.sleep(300);
  }
  const q = (l, p) => [...l].sort((a, b) => a - b)[Math.min(l.length - 1, Math.floor(l.length * p))];
  const line = (name, l) => `  ${name}: p50 ${q(l, 0.5).toFixed(0)} ms, p95 ${q(l, 0.95).toFixed(0)} ms, max ${Math.max(...l).toFixed(0)} ms`;
  console.log(`wheel of ${len} games, ${changes} changes of the highlighted number`);
  console.log(line('time to the count', results.map((r) => r.toCount)));
  console.log(line('longest frame gap', results.map((r) => r.longest)));
  const falses = results.flatMap((r) => r.falses);
  console.log(`  false counts: ${falses.length}${falses.length ? ` (${[...new Set(falses)].slice(0, 3).join(' | ')})` : ''}`);
  console.log(`  list requests per change: ${[...new Set(results.map((r) => r.requests))].join(', ')}`);
  return results;
}

try {
  await driver.manage().setTimeouts({ script: 120_000 });
  const large = await openLargeTable(app);
  await measure(large);

  await driver.actions().sendKeys(Key.ESCAPE).perform();
  const small = await openTableOf(app, { v: 20, k: 10, t: 8, m: 10 });
  await measure(small);
} finally {
  await app.close();
}
