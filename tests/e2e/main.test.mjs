// The main area in the real program: the system panel shows this machine
// and readings that move; a Full run with a short limit advances the clock,
// the counters and the chart, and leaves a history entry; the results
// column's menu copies the statistics to the clipboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { By, until } from 'selenium-webdriver';
import { pageHelpers, startApp } from './harness.mjs';

const program = process.env.ZELMOR_PROGRAM;
const skip = !program || !existsSync(program);
let app;
let driver;
const { script, text, waitFor, waitUntil } = pageHelpers(() => driver);

const texts = (css) => script('return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)', css);
const points = (css) => script("return (document.querySelector(arguments[0])?.getAttribute('points') ?? '').split(' ').filter(Boolean).length", css);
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
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000, 'not revealed');
  await waitFor('.main-head h1');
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
  await waitFor('.spark-line');
  const line = () => script("return document.querySelectorAll('.spark-line')[1].getAttribute('points')");
  const before = await line();
  await waitUntil(async () => (await line()) !== before, 'the memory line did not move');
  const [cpu, mem] = await texts('.sys-row');
  assert.match(cpu, /^Uso de CPU\d+%total \d+%$/);
  assert.match(mem, /^Uso de memória[\d.]+ MBde \d+ GB$/);
  assert.equal(await text('.sys-foot'), 'últimos 60 s · Zelmormotor parado');
});

// What the page drew while the run lasted, read afterwards: a loaded machine
// may take longer to ask than the 4 s run lasts.
const watchRun = `
  const seen = (window.__run = { clocks: [], feet: [], moves: 0, points: [], times: [] });
  const read = () => {
    const push = (list, value) => value != null && list.at(-1) !== value && list.push(value);
    push(seen.clocks, document.querySelector('.main-head .clock')?.textContent);
    push(seen.feet, document.querySelector('.sys-foot')?.textContent);
    const line = document.querySelector('.ev-total')?.getAttribute('points');
    if (line) push(seen.points, line.split(' ').filter(Boolean).length);
    if (document.querySelector('.led.on') === null) return;
    const cell = [...document.querySelectorAll('.stats > *')].find((c) => c.querySelector('.label')?.textContent === 'Tentativas');
    seen.moves = Math.max(seen.moves, Number((cell?.querySelector('.value')?.textContent ?? '0').replace(/[.]/g, '')) || 0);
    const times = [...document.querySelectorAll('.ev-times span')].map((e) => e.textContent).join(' ');
    if (times) push(seen.times, times);
  };
  new MutationObserver(read).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });`;
const seconds = (clock) => clock.split(':').reduce((a, b) => 60 * a + Number(b), 0);

test('a Full run with a short limit is followed live and ends in the history', { skip }, async () => {
  await app.invoke('set_options', { o: { auto_stop: true, time_limit_secs: 4, warn_clear: true, seed: 59087 } });
  await waitUntil(async () => (await text('.kv > :nth-child(4)'))?.endsWith('SIM · 4 s'), 'options not shown');
  assert.equal(await text('.main-head .clock.idle'), '0:00');
  await script(watchRun);
  await driver.findElement(By.css('.sb-item[data-action=run_full]')).click();
  await waitFor('.main-head .tag-accent');
  assert.equal(await text('.main-head .tag-outline'), 'Regra + annealing');

  await waitFor('.led:not(.on)', 60000);
  await waitUntil(async () => (await script('return window.__run.feet.at(-1)')) === 'últimos 60 s · Zelmormotor parado', 'the foot says running');
  const run = await script('return window.__run');
  // the clock went forward while the run lasted, to the limit
  const clocks = run.clocks.map(seconds);
  assert.ok(clocks.every((s, i) => i === 0 || s > clocks[i - 1]), `clock ${run.clocks}`);
  assert.ok(clocks.some((s) => s > 0 && s < 4), `clock ${run.clocks}`);
  assert.ok(clocks.at(-1) >= 4, `clock ${run.clocks}`);
  assert.ok(run.moves > 0, `no moves counted: ${JSON.stringify(run)}`);
  assert.ok(run.feet.includes('últimos 60 s · Zelmormotor rodando'), `foot ${run.feet}`);
  // the chart grew from its first points (a loaded machine may read the samples only at the end)
  assert.ok(run.points.length > 1 && Math.max(...run.points) > run.points[0], `chart points ${run.points}`);
  // the time axis runs to the limit
  const axis = run.times.at(-1)?.split(' ') ?? [];
  assert.equal(axis.length, 7, `axis ${run.times}`);
  assert.equal(axis[6], '0:04');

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
