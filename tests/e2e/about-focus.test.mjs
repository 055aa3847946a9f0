// "Sobre" in the real program against the local update server: the button
// pressed to look for updates becomes the install button once the release is
// downloaded, and the focus stays on it, inside the dialog.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { By, until } from 'selenium-webdriver';
import { PATIENCE_MS, removeTemporary, startApp } from './harness.mjs';
import { makeKey, startUpdateServer, updateArgs } from './update-server.mjs';

const binary = process.env.ZELMOR_UPDATE_PROGRAM;
const recorder = process.env.ZELMOR_RECORDER;
const skip = !binary || !existsSync(binary) || !recorder;
const byText = (tag, text) => By.xpath(`//${tag}[normalize-space()='${text}']`);
const focus = (driver) =>
  driver.executeScript(
    "const a = document.activeElement; return { text: a?.textContent ?? '', inDialog: !!a?.closest('[role=dialog][aria-label=Sobre]') }",
  );

test('the focus stays in "Sobre" when the check it started finds and downloads an update', { skip }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zelmor-about-focus-'));
  const www = join(folder, 'www');
  mkdirSync(join(www, 'v1/update/linux/x86_64'), { recursive: true });
  const key = makeKey(folder);
  copyFileSync(recorder, join(www, 'pkg'));
  const signature = key.sign(join(www, 'pkg'), 'timestamp:0\tversion:0.2.0');
  writeFileSync(
    join(www, 'v1/update/linux/x86_64/0.1.1.json'),
    JSON.stringify({
      version: '0.2.0',
      notes: 'Mais rápido',
      pub_date: '2024-05-01T09:05:00Z',
      platforms: { 'linux-x86_64': { url: '{{server}}/pkg', signature } },
    }),
  );
  const server = await startUpdateServer(www);
  try {
    const app = await startApp({ binary, args: updateArgs(server, key) });
    try {
      const { driver } = app;
      await driver.wait(until.elementLocated(By.css('.sidebar')), PATIENCE_MS);
      await driver.findElement(byText('div', 'Sobre')).click();
      const look = await driver.wait(until.elementLocated(byText('button', 'Procurar atualizações')), PATIENCE_MS);
      await driver.actions().move({ origin: look }).click().perform();
      await driver.wait(until.elementLocated(byText('button', 'Reiniciar e atualizar')), PATIENCE_MS, 'no update found');
      assert.deepEqual(await focus(driver), { text: 'Reiniciar e atualizar', inDialog: true });
    } finally {
      await app.close();
    }
  } finally {
    server.stop();
    removeTemporary(folder);
  }
});
