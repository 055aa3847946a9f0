// The window opens on screens smaller than its 1280 x 800: at the screen's
// size, never past it, so that the page's own title bar (the only way to
// close a window without a frame) and the status bar stay on the screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { startApp, startXServer, waitUntil } from './harness.mjs';

const binary = process.env.ZELMOR_FIXTURE;
const run = promisify(execFile);

// The shown top-level windows titled Zelmor, as the X server places them.
async function frames(display) {
  const env = { ...process.env, DISPLAY: display };
  const found = await run('xdotool', ['search', '--onlyvisible', '--name', '^Zelmor$'], { env }).catch(() => ({ stdout: '' }));
  const out = [];
  for (const id of found.stdout.split('\n').filter(Boolean)) {
    const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', id], { env });
    const g = Object.fromEntries(stdout.split('\n').filter(Boolean).map((l) => l.split('=')));
    out.push({ x: Number(g.X), y: Number(g.Y), width: Number(g.WIDTH), height: Number(g.HEIGHT) });
  }
  return out;
}

for (const [width, height] of [
  [1366, 768],
  [1024, 600],
]) {
  test(`on a ${width} x ${height} screen the whole window is on the screen`, async () => {
    const screen = await startXServer(`${width}x${height}x24`);
    let app;
    try {
      app = await startApp({ binary, env: { DISPLAY: screen.display } });
      await app.invoke('janela_pronta');
      let shown = [];
      await waitUntil(app.driver, async () => (shown = await frames(screen.display)).length === 1, 'the window is not shown');
      const [frame] = shown;
      assert.ok(frame.x >= 0 && frame.y >= 0, `the window starts off the screen: ${JSON.stringify(frame)}`);
      assert.ok(frame.x + frame.width <= width && frame.y + frame.height <= height, `the window runs off the screen: ${JSON.stringify(frame)}`);
      // as large as the screen allows, up to the configured size
      assert.equal(frame.width, Math.min(1280, width));
      assert.equal(frame.height, Math.min(800, height));
      const inner = await app.invoke('plugin:window|inner_size');
      assert.deepEqual([inner.width, inner.height], [frame.width, frame.height]);
    } finally {
      await app?.close();
      screen.stop();
    }
  });
}
