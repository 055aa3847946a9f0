// Changing the highlighted number in the table of a large wheel (15 of 25
// numbers, the rule's reduction cut at one second: 60,000 to 90,000 games),
// in the real program. Not part of the test run:
//   ZELMOR_PROGRAM=build/zelmor tests/e2e/xvfb.sh node tests/e2e/table-highlight.bench.mjs
// Each change types another number into the "Dezena" field, which asks the
// host for the list of every row holding it (one `rows` answer of some 4 MB
// of text). The shell's invoke is wrapped to time that one answer:
// - host answer: from the page's request to the answer's text in the page
//   (the host's query and JSON, the transfer between the processes);
// - page work: from the answer's text to the navigation box showing the
//   new count, with style and layout forced: reading the answer and the
//   table's render with the new list;
// - reading the answer: the page's own measure "zelmor:highlight-read", a
//   part of the page work;
// - longest stretch: the longest gap of a MessageChannel ping loop on the
//   page's thread during the whole change, typing included (everything the
//   thread did at a stretch: the page's work, collections, painting), and
//   the longest one that ended while the answer was on its way (the web
//   view taking the answer's text into the page, which the page does not
//   control).
import { existsSync } from 'node:fs';
import { startApp } from './harness.mjs';
import { openLargeTable } from './large-table.mjs';

const program = process.env.ZELMOR_PROGRAM;
if (!program || !existsSync(program)) throw new Error('set ZELMOR_PROGRAM to build/zelmor');
const changes = Number(process.env.CHANGES ?? 20);

const app = await startApp({ binary: program });
const { driver } = app;
try {
  await driver.manage().setTimeouts({ script: 120_000 });
  const len = await openLargeTable(app);

  const change = (d) =>
    driver.executeAsyncScript(
      `const [d, done] = arguments;
       const dd = String(d).padStart(2, '0');
       const internals = window.__ZELMOR_INTERNALS__;
       const invoke = internals.invoke;
       const t = {};
       internals.invoke = (cmd, args) => {
         const p = invoke(cmd, args);
         const q = typeof args === 'object' && args.query;
         if (cmd !== 'rows' || !q || !q.only_highlighted || args.offset !== 0 || args.limit < 1000) return p;
         t.asked = performance.now();
         return p.then((text) => {
           t.answered = performance.now();
           t.chars = text.length;
           return text;
         });
       };
       let pings = true, last = performance.now(), longest = 0;
       const gaps = [];
       const ch = new MessageChannel();
       ch.port1.onmessage = () => {
         const now = performance.now();
         longest = Math.max(longest, now - last);
         if (now - last > 16) gaps.push([last, now]);
         last = now;
         if (pings) ch.port2.postMessage(0);
       };
       let read = null;
       const po = new PerformanceObserver((l) => { for (const e of l.getEntries()) if (e.name === 'zelmor:highlight-read') read = e.duration; });
       po.observe({ entryTypes: ['measure'] });
       ch.port2.postMessage(0);
       const nav = document.querySelector('[data-testid=nav]');
       const input = document.querySelector('input[aria-label=Dezena]');
       const finish = () => {
         void document.body.offsetHeight;
         t.done = performance.now();
         obs.disconnect();
         internals.invoke = invoke;
         // one more ping: the stretch that ends with this work
         setTimeout(() => {
           pings = false;
           po.disconnect();
           // the longest stretch that ended while the answer was on its way: its delivery into the page
           const waiting = Math.max(0, ...gaps.filter(([, e]) => e > t.asked && e <= t.answered + 1).map(([b, e]) => e - b));
           done({ host: t.answered - t.asked, page: t.done - t.answered, before: t.asked - t.start, longest, waiting, read, chars: t.chars, text: nav.textContent });
         }, 50);
       };
       const obs = new MutationObserver(() => {
         if (t.answered !== undefined && nav.textContent.includes(' contêm ' + dd) && !nav.textContent.startsWith('0 ')) finish();
       });
       obs.observe(nav, { subtree: true, childList: true, characterData: true });
       t.start = performance.now();
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, dd);
       input.dispatchEvent(new Event('input', { bubbles: true }));`,
      d,
    );

  const results = [];
  for (let i = 0; i < changes; i++) {
    results.push(await change(1 + ((i * 7) % 25)));
    await driver.sleep(300);
  }
  const q = (l, p) => [...l].sort((a, b) => a - b)[Math.min(l.length - 1, Math.floor(l.length * p))];
  const line = (name, l) => `${name} p50 ${q(l, 0.5).toFixed(1)} ms, p95 ${q(l, 0.95).toFixed(1)} ms, max ${Math.max(...l).toFixed(1)} ms`;
  console.log(`wheel of ${len} games; ${changes} changes of the highlighted number; answers of ${Math.min(...results.map((r) => r.chars))} to ${Math.max(...results.map((r) => r.chars))} characters`);
  console.log(line('host answer', results.map((r) => r.host)));
  console.log(line('page work after the answer', results.map((r) => r.page)));
  console.log(line('page work before the request', results.map((r) => r.before)));
  if (results.every((r) => r.read !== null)) console.log(line('reading the answer (part of the page work)', results.map((r) => r.read)));
  console.log(line('longest stretch of the page thread', results.map((r) => r.longest)));
  console.log(line('longest stretch ending while the answer was on its way', results.map((r) => r.waiting)));
  console.log(`last: ${results.at(-1).text}`);
} finally {
  await app.close();
}
