// The update screens in the real program against the local HTTPS update
// server, which is also the page's release site: "Sobre" lists the releases
// page by page and, asked to look, finds a newer release and downloads it with
// progress; the title bar's pill opens the update dialog, whose install starts
// the stand-in installer and ends the program with code 0; the next start
// shows what is new once. The page's policy refuses any other host.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { By, until } from 'selenium-webdriver';
import { PATIENCE_MS, removeTemporary, sleep, startApp } from './harness.mjs';
import { makeKey, releaseSiteArgs, startUpdateServer, updateArgs } from './update-server.mjs';

const binary = process.env.ZELMOR_UPDATE_PROGRAM;
const recorder = process.env.ZELMOR_RECORDER;

const waitFor = (driver, css, ms = PATIENCE_MS) => driver.wait(until.elementLocated(By.css(css)), ms, `no ${css}`);
const byText = (tag, text) => By.xpath(`//${tag}[normalize-space()='${text}']`);
const texts = async (driver, css) => Promise.all((await driver.findElements(By.css(css))).map((e) => e.getText()));
const releaseRequests = (log) =>
  existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter((l) => l.includes('/v1/releases/')).length : 0;

// Refused fetches of the page and the policy's reports of them.
const fetchElsewhere = `
  const done = arguments[arguments.length - 1];
  const blocked = [];
  document.addEventListener('securitypolicyviolation', (e) => blocked.push([e.violatedDirective, e.blockedURI]));
  Promise.all(arguments[0].map((url) => fetch(url).then(() => 'fetched', () => 'refused')))
    .then((results) => setTimeout(() => done({ results, blocked }), 100));`;

// Every text the about dialog's status line shows from now on.
const watchStatus = `
  window.__status = [];
  new MutationObserver(() => {
    const t = document.querySelector('.sobre-status')?.textContent;
    if (t && window.__status.at(-1) !== t) window.__status.push(t);
  }).observe(document.body, { subtree: true, childList: true, characterData: true });`;

function release(version, notes, pub) {
  return { version, pub_date: pub, notes };
}

test('updates are found, downloaded, announced and installed; what is new shows once after the change', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zelmor-update-screens-'));
  const www = join(folder, 'www');
  const home = join(folder, 'home');
  const log = join(folder, 'requests.jsonl');
  mkdirSync(join(www, 'v1/update/linux/x86_64'), { recursive: true });
  mkdirSync(join(www, 'v1/releases'), { recursive: true });
  mkdirSync(home);
  const key = makeKey(folder);
  copyFileSync(recorder, join(www, 'pkg'));
  const signature = key.sign(join(www, 'pkg'), 'timestamp:0\tversion:0.2.0');
  writeFileSync(join(www, 'v1/update/linux/x86_64/0.1.1.json'), JSON.stringify({
    version: '0.2.0',
    notes: 'Mais rápido\n\nMenos memória',
    pub_date: '2024-05-01T09:05:00Z',
    // small chunks, and the last one held back until the test has seen a percentage on the way
    platforms: { 'linux-x86_64': { url: '{{server}}/pkg?chunk=4096&hold=hold', signature } },
  }));
  writeFileSync(join(www, 'v1/releases/windows-x86_64.json'), JSON.stringify([
    release('0.2.0', { 'pt-BR': ['Mais rápido'] }, 1714554300),
    release('0.1.1', { pt: ['Novo desenho'], en: ['New look'] }, 1710000000),
    release('0.1.0', { en: ['First release'] }, 1700000000),
  ]));
  writeFileSync(join(www, 'hold'), '');
  const record = join(folder, 'installer-args');
  process.env.ZELMOR_RECORDER_OUT = record;

  const server = await startUpdateServer(www, ['--cors-origin', 'zelmor://app', '--releases-per-page', '2', '--log', log]);
  const args = [...updateArgs(server, key), ...releaseSiteArgs(server)];
  try {
    const app = await startApp({ binary, home, args });
    try {
      const { driver } = app;
      await waitFor(driver, '.sidebar');
      // The version that ran before this one, as an update would have left it;
      // written once the start has stored its own, and early, so that the
      // web view has it on disk before the install ends the program.
      await driver.wait(async () => (await driver.executeScript("return localStorage.getItem('zelmor.ultimaVersao')")) === '0.1.1', 30000);
      await driver.executeScript("localStorage.setItem('zelmor.ultimaVersao', '0.1.0')");

      const elsewhere = ['https://example.com/v1/releases/windows-x86_64?page=0', 'https://127.0.0.1:1/'];
      const refused = await driver.executeAsyncScript(fetchElsewhere, elsewhere);
      assert.deepEqual(refused.results, ['refused', 'refused']);
      assert.deepEqual(refused.blocked, elsewhere.map((u) => ['connect-src', u]));

      await driver.findElement(byText('div', 'Sobre')).click();
      await waitFor(driver, '.sobre-versao');
      assert.deepEqual(await texts(driver, '.sobre-versao-num'), ['0.2.0', '0.1.1']);
      assert.equal(await driver.findElement(By.css('.sobre-instalada')).getText(), 'instalada');
      await driver.findElement(byText('button', 'Versões anteriores')).click();
      await driver.wait(async () => (await texts(driver, '.sobre-versao-num')).length === 3, 30000, 'no older page');
      assert.deepEqual(await texts(driver, '.sobre-versao-num'), ['0.2.0', '0.1.1', '0.1.0']);
      assert.deepEqual(await texts(driver, '.sobre-versao li'), ['Mais rápido', 'Novo desenho', 'First release']);
      assert.equal((await driver.findElements(byText('button', 'Versões anteriores'))).length, 0);

      await driver.executeScript(watchStatus);
      await driver.findElement(byText('button', 'Procurar atualizações')).click();
      const midway = (t) => /^Baixando a versão 0\.2\.0… ([1-9]|[1-9][0-9])%$/.test(t);
      await driver.wait(async () => (await driver.executeScript('return window.__status')).some(midway), 30000,
        'no progress on the way').catch(async (e) => assert.fail(`${e.message}: ${JSON.stringify(await driver.executeScript('return window.__status'))}`));
      rmSync(join(www, 'hold'));
      await driver.wait(until.elementLocated(byText('p', 'A versão 0.2.0 está pronta para instalar.')), 30000);

      await driver.findElement(byText('button', 'OK')).click();
      await driver.wait(async () => (await driver.findElements(By.css('[role=dialog]'))).length === 0, 30000);
      const pill = await waitFor(driver, '.upd-pilula');
      assert.equal(await pill.getText(), 'Atualização pronta');
      assert.equal(await pill.getAttribute('title'), 'Zelmor 0.2.0 baixado');
      await pill.click();
      const dialog = await waitFor(driver, '[role=dialog][aria-label="Zelmor 0.2.0"]');
      assert.deepEqual(await texts(driver, '.upd-notes li'), ['Mais rápido', 'Menos memória']);
      const install = await dialog.findElement(byText('button', 'Reiniciar e atualizar'));
      // the program may end before the driver hears back from the click
      await install.click().catch(() => undefined);
      assert.equal(await app.exitCode(), 0);
      const recorded = readFileSync(record, 'utf8').trim().split('\n').slice(2);
      assert.deepEqual(recorded, ['/UPDATE', '/VERYSILENT', '/SUPPRESSMSGBOXES', '/NORESTART']);
    } finally {
      await app.close();
    }

    const next = await startApp({ binary, home, args });
    try {
      const { driver } = next;
      const news = await waitFor(driver, '[role=dialog][aria-label="Novidades da versão 0.1.1"]');
      assert.deepEqual(await texts(driver, '.upd-notes li'), ['Novo desenho']);
      await news.findElement(byText('button', 'OK')).click();
      await driver.wait(async () => (await driver.findElements(By.css('[role=dialog]'))).length === 0, 30000);

      // Once: the page started again finds the version unchanged and does not look.
      const looked = releaseRequests(log);
      await driver.navigate().refresh();
      await waitFor(driver, '.sidebar');
      await sleep(1500);
      assert.equal((await driver.findElements(By.css('[role=dialog]'))).length, 0);
      assert.equal(releaseRequests(log), looked);
    } finally {
      await next.close();
    }
  } finally {
    server.stop();
    delete process.env.ZELMOR_RECORDER_OUT;
    removeTemporary(folder);
  }
});
