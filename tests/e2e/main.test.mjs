// The main area in the real program: the system panel shows this machine
// and readings that move; a Full run with a short limit advances the clock,
// the counters and the chart, and leaves a history entry; the results
// column's menu copies the statistics to the clipboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By, until } from 'selenium-webdriver';
import { startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
let app;
let driver;

const script = (js, ...args) => driver.executeScript(js, ...args);
const text = (css) => script('return document.querySelector(arguments[0])?.textContent ?? null', css);
const texts = (css) => script('return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)', css);
const points = (css) => script("return (document.querySelector(arguments[0])?.getAttribute('points') ?? '').split(' ').filter(Boolean).length", css);
const waitFor = (css, ms = 5000) => driver.wait(until.elementLocated(By.css(css)), ms, `no ${css}`);
const waitUntil = (f, message, ms = 5000) => driver.wait(async () => (await f()) === true, ms, message);
const counter = async (label) => {
  const cells = await script(
    "return [...document.querySelectorAll('.stats > *')].map((c) => [c.querySelector('.label').textContent, c.querySelector('.value').textContent])",
  );
  return cells.find(([l]) => l === label)?.[1];
};
const int = (s) => Number(String(s).replace(/\./g, ''));

before(async () => {
  if (skip) return;
  app = await startApp({ binary: program });
  driver = app.driver;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 6000, 'not revealed');
  await waitFor('.main-head h1', 10000);
});
after(async () => {
  await app?.close();
});

test('the system panel shows the machine and readings that move', { skip }, async () => {
  const info = await app.invoke('maquina');
  await waitUntil(async () => (await text('.sys-cpu')) === (info.cpu || 'Processador'), 'no processor name');
  const machine = await text('.sys-machine');
  assert.match(machine, new RegExp(`${info.threads} threads`));
  assert.match(machine, /· \d+ GB RAM$/);
  // a reading a second: two give a line, a third moves it to the left
  await waitFor('.spark-line', 4000);
  const line = () => script("return document.querySelectorAll('.spark-line')[1].getAttribute('points')");
  const before = await line();
  await waitUntil(async () => (await line()) !== before, 'the memory line did not move', 4000);
  const [cpu, mem] = await texts('.sys-row');
  assert.match(cpu, /^Uso de CPU\d+%total \d+%$/);
  assert.match(mem, /^Uso de memória[\d.]+ MBde \d+ GB$/);
  assert.equal(await text('.sys-foot'), 'últimos 60 s · Zelmormotor parado');
});

test('a Full run with a short limit is followed live and ends in the history', { skip }, async () => {
  await app.invoke('set_options', { o: { auto_stop: true, time_limit_secs: 4, warn_clear: true, seed: 59087 } });
  await waitUntil(async () => (await text('.kv > :nth-child(4)'))?.endsWith('SIM · 4 s'), 'options not shown');
  assert.equal(await text('.main-head .clock.idle'), '0:00');
  await driver.findElement(By.css('.sb-item[data-action=run_full]')).click();
  await waitFor('.main-head .tag-accent', 3000);
  assert.equal(await text('.main-head .tag-outline'), 'Regra + annealing');

  await waitFor('.ev-total', 5000);
  const early = await points('.ev-total');
  await waitUntil(async () => (await text('.clock')) === '0:02', 'the clock did not reach 0:02', 4000);
  assert.ok(int(await counter('Tentativas')) > 0, 'no moves counted');
  assert.equal(await text('.sys-foot'), 'últimos 60 s · Zelmormotor rodando');
  await waitUntil(async () => (await points('.ev-total')) > early, 'the chart did not grow', 4000);
  // the time axis runs to the limit
  const times = await texts('.ev-times span');
  assert.equal(times.length, 7);
  assert.equal(times[6], '0:04');

  await waitFor('.led:not(.on)', 15000);
  const snap = await app.invoke('snapshot');
  assert.equal(snap.phase, 'Concluído');
  await waitUntil(async () => (await text('.aba[data-tab=historico] .aba-n')) === '1', 'no history badge');
  const [total, best, complete] = await texts('.big3 .autofit');
  assert.equal(int(total), snap.total);
  assert.equal(int(best), snap.best);
  assert.equal(complete, 'SIM');
  assert.ok(int(await counter('Tentativas')) > 0);

  await driver.findElement(By.css('.aba[data-tab=historico]')).click();
  await waitFor('.hist-table tbody tr');
  const row = await texts('.hist-table tbody td');
  assert.equal(row.length, 8);
  assert.match(row[0], /^\d\d:\d\d$/);
  assert.deepEqual(row.slice(1, 4), ['15/6/4/5', 'Regra + annealing', String(snap.wheel_len)]);
  assert.deepEqual(row.slice(5), ['4 s', '59087', 'Concluído']);
});

test('"Copiar estatísticas" puts the statistics lines on the clipboard', { skip }, async () => {
  const stats = await driver.findElement(By.css('.stats'));
  await driver.actions().contextClick(stats).perform();
  await waitFor('.ctx');
  const entry = await driver.findElement(By.xpath("//div[contains(@class,'ctx-item')][.//span[text()='Copiar estatísticas']]"));
  await entry.click();
  await waitUntil(async () => (await text('.statusbar .msg')) === 'Estatísticas copiadas', 'no notice');
  const snap = await app.invoke('snapshot');
  const copied = await app.invoke('plugin:clipboard-manager|read_text');
  const lines = copied.split('\n');
  assert.deepEqual(
    lines.map((l) => l.split('\t')[0]),
    ['Total', 'Melhor', 'Fechamento completo', 'Trocas', 'Tentativas', 'Apagados', 'Descobertas', 'Alvo', 'Temperatura', 'Máx.total', 'Fase · Modo'],
  );
  const value = (label) => lines.find((l) => l.startsWith(`${label}\t`)).split('\t')[1];
  assert.equal(int(value('Total')), snap.total);
  assert.equal(int(value('Tentativas')), snap.moves);
  assert.equal(value('Fechamento completo'), 'SIM');
  assert.equal(value('Fase · Modo'), 'Concluído');
  assert.ok(!copied.endsWith('\n'));
});
