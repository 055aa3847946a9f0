// Frames while scrolling the table through a wheel of 73,000 to 94,000 games
// (15 of 25 numbers; the rule's reduction is cut at one second), in the real
// program. Not part of the test run:
//   ZELMOR_PROGRAM=build/zelmor tests/e2e/xvfb.sh node tests/e2e/table-scroll.bench.mjs
// Three passes drive the rows area from requestAnimationFrame: a fling of 100
// rows per frame through 50,000 rows (every frame draws a new range, mostly
// placeholders, and asks for pages), the same fling again over the rows now
// loaded (every frame draws every visible row anew with a whole game), and a
// steady scroll of 3 rows per frame over 1,500 loaded rows (as a mouse wheel
// shows them). For each pass:
// - the page's own work per scroll event: from a capture listener on the
//   document, which runs before the rows view's handler, to a listener on the
//   rows area that runs after it and forces style and layout; the rows view
//   renders the new range inside the event, so this is its script, style and
//   layout work for the frame; "script alone" stops before the forced style
//   and layout, and the five worst events are listed, since the bound is on
//   every frame, not on a share of them;
// - the frame intervals (rAF timestamps), which add WebKit's painting; under
//   Xvfb that is software painting on a shared machine, so they measure the
//   machine more than the page.
//
// Measured on the shared 8-core machine, the page's work per scroll event as
// p50 / p95 / max in ms (events over 16 ms of about 500), the build before
// and after these three changes run alternately, three rounds, with the
// one-minute load average at each start: an arriving page re-renders only
// the rows it fills, not the dialog; a step longer than the overscan draws
// only the visible rows (24 instead of 39); the grid copies runs of
// following chips at once.
//   load                 5.6 | 4.6       5.4 | 5.1       4.0 | 3.9
//   first fling, before  9/15/56 (17)    9/17/63 (29)    7/12/38 (11)
//                after   6/12/79 (11)    5/9/21 (1)      5/7/18 (1)
//   fling again, before  9/13/30 (2)     9/13/59 (7)     8/10/35 (3)
//                after   5/8/60 (3)      5/7/10 (0)      6/8/29 (2)
//   steady,      before  2/3/13 (0)      2/3/10 (0)      2/3/11 (0)
//                after   3/5/9 (0)       2/3/15 (0)      2/3/8 (0)
// The events still over 16 ms are single ones at 3 to 15 times the median,
// not a share of the frames: JavaScriptCore's collections and the machine's
// load. With JSC_logGC=true in the environment the program's output shows 6
// to 8 collections of the page's heap during the passes, pauses of up to
// about 10 ms, most while the first fling's pages grow the heap from 32 to
// 51 MB; a console line for every slow event, in the same output, follows a
// collection in most cases. A build that drew no texts, chips or row offsets
// at all still had such events (38 ms at load 3.8).
//
// Then the page's allocations, so the collections come less often: the
// answered pages are packed in typed arrays, the rows follow the scrolling
// in a body of their own (the view around them no longer re-renders at
// every step), a row's numbers label is one join of kept texts instead of
// some forty strings, its row number and ordinal are grouped without a
// regular expression, and its chip runs are written over the last row's.
// The build before and after, run alternately, three rounds, same figures,
// each pass followed by the page heap's collections in it (JSC_logGC=true)
// and the longest one's pauses added up, in ms:
//   load                 4.0 | 3.2                3.4 | 2.8                2.0 | 1.8
//   first fling, before  5/8/27 (2) 3 gc <=8      6/8/27 (2) 3 gc <=8      6/8/17 (1) 3 gc <=8
//                after   5/9/24 (2) 3 gc <=8      6/8/24 (2) 3 gc <=10     5/7/18 (2) 3 gc <=12
//   fling again, before  5/7/21 (1) 2 gc <=5      5/6/20 (1) 2 gc <=6      5/6/14 (0) 2 gc <=7
//                after   5/8/19 (1) 1 gc <=6      5/6/19 (1) 1 gc <=7      4/6/12 (0) 1 gc <=5
//   steady,      before  2/3/14 (0) 1 gc <=8      2/3/14 (0) 1 gc <=10     2/3/10 (0) 1 gc <=10
//                after   2/3/7 (0) 0 gc           2/3/11 (0) 0 gc          2/3/13 (0) 0 gc
// Over the three passes the page heap is collected 4 times instead of 6,
// and after them it holds 12 MB instead of 23. The collections are all
// young-generation ones and come after about 25 MB allocated whatever the
// heap holds, so the smaller heap does not space them; only allocating
// less does. The first fling keeps its 3: each of its 250 pages arrives as
// JSON text (some 125 characters a row) parsed into an object and an array
// per row before it is packed, by estimate some 20 MB in all, which only a
// leaner answer from the host would save. Its events over 16 ms (1 or 2)
// stayed; in earlier rounds at loads of 3 to 6 the fling again had 0 or 1
// over 16 ms after the change against 1 to 6 before.
//
// Then the rows are written directly into their fixed elements instead of
// rendered through React (rowSlots.ts), and a page's answer is read from its
// text straight into the packed page (rowsAnswer.ts), without an object and
// an array per row. The build before (B) and after (A), run alternately, on
// another machine of the same kind, quiet (load about 1) and with four busy
// loops beside it on its 8 cores (load rising from 1 to 5):
//   quiet      first fling  B 6/9/16 (0)  5/8/11 (0)  6/9/11 (0)   A 4/8/11 (0)  6/9/10 (0)  7/9/12 (0)
//              fling again  B 7/8/11 (0)  5/8/9 (0)   7/8/12 (0)   A 4/8/10 (0)  5/9/11 (0)  8/10/13 (0)
//              steady       B 2/3/8 (0)   2/3/7 (0)   2/3/8 (0)    A 2/2/8 (0)   2/3/9 (0)   2/3/10 (0)
//   loaded     first fling  B 7/9/14 (0)  6/9/14 (0)               A 6/8/12 (0)  5/7/9 (0)
//              fling again  B 7/9/13 (0)  7/9/12 (0)               A 7/9/10 (0)  5/9/11 (0)
//              steady       B 2/3/7 (0)   2/3/9 (0)                A 2/3/4 (0)   2/2/5 (0)
// With JSC_logGC=true the first fling now sets off one young-generation
// collection of the page's heap or none, against three before; the fling
// again one or none, as before. The script's share of an event stays about
// 2 ms: what a frame costs is the style, layout and canvas work of the 24
// rows it replaces, which the garbage only made longer at random. Seven
// passes of 500 events in a row (load about 5) gave one event over 16 ms
// in 3,500 (17 ms, 12 of them script, as a collection shows) with either
// build.
import { existsSync } from 'node:fs';
import { startApp } from './harness.mjs';
import { openLargeTable } from './large-table.mjs';

const program = process.env.ZELMOR_PROGRAM;
if (!program || !existsSync(program)) throw new Error('set ZELMOR_PROGRAM to build/zelmor');

const app = await startApp({ binary: program });
const { driver } = app;
try {
  await driver.manage().setTimeouts({ script: 600_000 });
  const len = await openLargeTable(app);

  const pass = (rowsPerFrame, rows, from) =>
    driver.executeAsyncScript(
      `const [perFrame, rows, from, done] = arguments;
       const area = document.querySelector('.rows-area');
       area.scrollTop = from * 23;
       const work = [], script = [], frames = [];
       let t0 = 0;
       const before = (e) => { if (e.target === area) t0 = performance.now(); };
       const after = () => {
         const t1 = performance.now();
         void area.firstElementChild.offsetHeight;
         const t2 = performance.now();
         script.push(t1 - t0);
         work.push(t2 - t0);
       };
       document.addEventListener('scroll', before, true);
       area.addEventListener('scroll', after);
       let prev = 0, at = from;
       const step = (ts) => {
         if (prev) frames.push(ts - prev);
         prev = ts;
         at += perFrame;
         if (at >= from + rows) {
           document.removeEventListener('scroll', before, true);
           area.removeEventListener('scroll', after);
           const w = [...work].sort((a, b) => a - b), f = [...frames].sort((a, b) => a - b), sc = [...script].sort((a, b) => a - b);
           const q = (l, p) => l[Math.min(l.length - 1, Math.floor(l.length * p))];
           done({
             events: w.length, workP50: q(w, 0.5), workP95: q(w, 0.95), workMax: w.at(-1), workOver16: w.filter((x) => x > 16).length,
             scriptP50: q(sc, 0.5), scriptP95: q(sc, 0.95), worst: w.slice(-5).reverse(),
             frames: f.length, frameP50: q(f, 0.5), frameP95: q(f, 0.95), frameMax: f.at(-1),
             drawn: document.querySelectorAll('.trow').length,
           });
           return;
         }
         area.scrollTop = at * 23;
         requestAnimationFrame(step);
       };
       requestAnimationFrame(step);`,
      rowsPerFrame,
      rows,
      from,
    );

  const ms = (x) => `${x.toFixed(1)} ms`;
  const fmt = (r) =>
    `page work per scroll event p50 ${ms(r.workP50)}, p95 ${ms(r.workP95)}, max ${ms(r.workMax)} (${r.workOver16} of ${r.events} over 16 ms; ` +
    `the worst ${r.worst.map((x) => x.toFixed(0)).join(', ')} ms; its script alone p50 ${ms(r.scriptP50)}, p95 ${ms(r.scriptP95)}); ` +
    `frame intervals p50 ${ms(r.frameP50)}, p95 ${ms(r.frameP95)}, max ${ms(r.frameMax)}; ${r.drawn} rows in the document`;
  console.log(`wheel of ${len} games`);
  console.log(`fling, 100 rows per frame through 50,000 rows: ${fmt(await pass(100, 50_000, 0))}`);
  await driver.sleep(1000);
  console.log(`fling again, over the rows now loaded: ${fmt(await pass(100, 50_000, 0))}`);
  await driver.sleep(1000);
  console.log(`steady, 3 rows per frame over 1,500 rows: ${fmt(await pass(3, 1500, 20_000))}`);
} finally {
  await app.close();
}
