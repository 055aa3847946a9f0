// How long the page's main thread is busy at a stretch while the evolution
// chart draws close to the 2,000 samples the host keeps, during a long Full
// run polled every 100 ms, in the real program. Prints the figures; nothing
// is asserted. Run under an X server of its own:
//
//   ZELMOR_PROGRAM=build/zelmor tests/e2e/xvfb.sh node tests/e2e/main-area-frames.bench.mjs
//
// A MessageChannel ping loop stamps every task turn: a gap between two turns
// is a stretch the thread spent on other work (script, style, layout,
// painting, and on a busy machine the time the system gave other processes).
// requestAnimationFrame stamps the frames. The main area measures its own
// render and commit as "zelmor:main", collected by a PerformanceObserver.
import { startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
if (!program) throw new Error('ZELMOR_PROGRAM names the program');
const LIMIT_S = Number(process.env.LIMIT_S ?? 300);
const FROM_SAMPLES = Number(process.env.FROM_SAMPLES ?? 1800);
const MEASURE_MS = Number(process.env.MEASURE_MS ?? 15000);

const probe = `
  const p = (window.__probe = { gaps: [], turns: 0, frames: [], work: [], on: true });
  const observer = new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (e.name === 'zelmor:main' && p.on) p.work.push(e.duration);
  });
  observer.observe({ type: 'measure' });
  const ch = new MessageChannel();
  let last = performance.now();
  ch.port1.onmessage = () => {
    const now = performance.now();
    p.turns++;
    // only the stretches worth knowing; the ping itself takes microseconds
    if (now - last > 2) p.gaps.push(now - last);
    last = now;
    if (p.on) ch.port2.postMessage(0);
  };
  ch.port2.postMessage(0);
  let lastFrame = 0;
  const frame = (t) => {
    if (lastFrame) p.frames.push(t - lastFrame);
    lastFrame = t;
    if (p.on) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
`;

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const q = (f) => s[Math.min(s.length - 1, Math.floor(f * s.length))];
  return { n: s.length, p50: q(0.5), p95: q(0.95), p99: q(0.99), max: s[s.length - 1] };
};
const fmt = (o) => Object.entries(o).map(([k, v]) => `${k} ${typeof v === 'number' && !Number.isInteger(v) ? v.toFixed(1) : v}`).join(', ');

async function measure(driver, ms) {
  await driver.executeScript(probe);
  await new Promise((r) => setTimeout(r, ms));
  return driver.executeScript('window.__probe.on = false; return window.__probe;');
}

const app = await startApp({ binary: program });
try {
  const { driver } = app;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 10000);
  await driver.wait(async () => driver.executeScript("return !!document.querySelector('.main-head')"), 10000);

  await driver.manage().setTimeouts({ script: 60000 });
  const idle = await measure(driver, 5000);
  await app.invoke('set_options', { o: { auto_stop: true, time_limit_secs: LIMIT_S, warn_clear: true, seed: 59087 } });
  await app.invoke('start', { mode: 'Full' });
  const t0 = Date.now();
  // Every snapshot the host answers during a run appends a sample when the
  // run's time moved, so extra snapshots fill the host's list in seconds
  // instead of the 200 s the page's own polls take. They stop before the
  // measurement, which sees only the page's own 100 ms polls.
  let n = 0;
  while (n < FROM_SAMPLES) {
    n = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       (async () => {
         for (let i = 0; i < 100; i++) {
           await window.__ZELMOR_INTERNALS__.invoke('snapshot', {});
           await new Promise((r) => setTimeout(r, 2));
         }
         done((await window.__ZELMOR_INTERNALS__.invoke('samples', {})).length);
       })();`,
    );
    console.log(`${Math.round((Date.now() - t0) / 1000)} s: ${n} samples`);
    if (Date.now() - t0 > (LIMIT_S - 30) * 1000) throw new Error('the run holds too few samples before its limit');
  }
  // the page asks for the samples at most once a second
  await new Promise((r) => setTimeout(r, 1500));
  const run = await measure(driver, MEASURE_MS);
  const drawn = await driver.executeScript(
    "return (document.querySelector('.ev-total')?.getAttribute('points') ?? '').split(' ').length",
  );
  const after = (await app.invoke('samples')).length;
  await app.invoke('stop');

  const busy = (p) => ({
    turns: p.turns,
    'over 2 ms': p.gaps.length,
    'over 8 ms': p.gaps.filter((g) => g > 8).length,
    'over 16 ms': p.gaps.filter((g) => g > 16).length,
    max: Math.max(0, ...p.gaps),
  });
  for (const [name, p] of [['idle', idle], ['run', run]]) {
    console.log(`${name}: main area render+commit ms: ${fmt(stats(p.work))}`);
    console.log(`${name}: busy stretches: ${fmt(busy(p))}`);
    console.log(`${name}: frame ms: ${fmt(stats(p.frames))}`);
  }
  console.log(`points drawn at the end: ${drawn}; samples ${n} -> ${after}`);
} finally {
  await app.close();
}
