// Update failures the user must see, in the real program against the local
// HTTPS update server: error texts made of bytes that are no UTF-8 still reach
// the page as rejections with a readable text, and an installer that cannot
// be started after the clean-up before the exit brings the window back with
// the error in the update dialog.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { By, until } from 'selenium-webdriver';
import { PATIENCE_MS, removeTemporary, startApp } from './harness.mjs';
import { makeKey, startUpdateServer, updateArgs } from './update-server.mjs';

const binary = process.env.ZELMOR_UPDATE_PROGRAM;
const byText = (tag, text) => By.xpath(`//${tag}[normalize-space()='${text}']`);

// A folder served by the update server, with a key, torn down after `body`.
async function withRelease(body) {
  const folder = mkdtempSync(join(tmpdir(), 'zelmor-update-failures-'));
  const www = join(folder, 'www');
  mkdirSync(join(www, 'v1/update/linux/x86_64'), { recursive: true });
  const key = makeKey(folder);
  const server = await startUpdateServer(www);
  try {
    await body({ www, key, server, manifest: (m) => writeFileSync(join(www, 'v1/update/linux/x86_64/0.1.1.json'), m) });
  } finally {
    server.stop();
    removeTemporary(folder);
  }
}

test('error texts holding bytes that are no UTF-8 reach the page as rejections, bad bytes replaced', async () => {
  await withRelease(async ({ www, key, server, manifest }) => {
    const app = await startApp({ binary, args: updateArgs(server, key) });
    try {
      // The JSON reader's message quotes the bad byte.
      manifest(Buffer.concat([Buffer.from('{"version":"0.2.0","notes":"'), Buffer.from([0xff]), Buffer.from('"}')]));
      const bad = await app.invokeResult('update_check', { lang: 'pt-BR' });
      assert.equal(bad.ok, false, JSON.stringify(bad));
      assert.match(bad.error, /parse error/);
      assert.ok(bad.error.includes('\uFFFD'), bad.error);

      // The Base64 decoder's message quotes the signature's first 80 bytes,
      // which end here inside a two-byte character: it is left out whole.
      writeFileSync(join(www, 'pkg'), Buffer.from('\x7fELF and more'));
      const signature = `A${'é'.repeat(50)}`;
      manifest(JSON.stringify({ version: '0.2.0', url: `${server.origin}/pkg`, signature }));
      assert.equal((await app.invoke('update_check', { lang: 'pt-BR' })).version, '0.2.0');
      const cut = await app.invokeResult('update_download');
      assert.deepEqual(cut, { ok: false, error: `Invalid Base64 text: A${'é'.repeat(39)}` });
    } finally {
      await app.close();
    }
  });
});

test('an installer that cannot be started brings the window back with the error shown', async () => {
  await withRelease(async ({ www, key, server, manifest }) => {
    // Signed, and an ELF by its first bytes, but no program the system can run.
    writeFileSync(join(www, 'pkg'), Buffer.concat([Buffer.from('\x7fELF'), Buffer.alloc(4096)]));
    const signature = key.sign(join(www, 'pkg'), 'timestamp:0\tversion:0.2.0');
    manifest(JSON.stringify({ version: '0.2.0', platforms: { 'linux-x86_64': { url: '{{server}}/pkg', signature } } }));
    const app = await startApp({ binary, args: updateArgs(server, key) });
    try {
      const { driver } = app;
      await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, PATIENCE_MS, 'not revealed');
      await driver.findElement(byText('div', 'Sobre')).click();
      await driver.findElement(byText('button', 'Procurar atualizações')).click();
      await driver.wait(until.elementLocated(byText('p', 'A versão 0.2.0 está pronta para instalar.')), PATIENCE_MS);
      await driver.findElement(byText('button', 'OK')).click();
      await driver.wait(async () => (await driver.findElements(By.css('[role=dialog]'))).length === 0, PATIENCE_MS);
      await (await driver.wait(until.elementLocated(By.css('.upd-pilula')), PATIENCE_MS)).click();
      const dialog = await driver.wait(until.elementLocated(By.css('[role=dialog][aria-label="Zelmor 0.2.0"]')), PATIENCE_MS);
      await dialog.findElement(byText('button', 'Reiniciar e atualizar')).click();

      const shown = await driver.wait(until.elementLocated(By.css('[role=dialog] .err-box')), PATIENCE_MS);
      assert.equal(await shown.getText(), 'Não foi possível atualizar: cannot start the installer: Exec format error');
      assert.equal(await app.invoke('plugin:window|is_visible'), true);
      // The program goes on: it answers, and closes as usual.
      assert.equal(typeof (await app.invoke('snapshot')), 'object');
    } finally {
      await app.close();
    }
  });
});
