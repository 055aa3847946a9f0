// The main area in headless Chromium against the simulated shell: panels,
// results, charts and history through a run, and pictures of its states.
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { calls, endRun, launch, openPage, type FakeConfig } from './browser';

let browser: Browser;
const url = inject('pageUrl');
const open = (cfg: FakeConfig = {}) => openPage(browser, url, cfg);
const text = (page: Page, css: string) => page.locator(css).first().innerText();
const pictures = resolve(import.meta.dirname, '..', 'test-results');

beforeAll(async () => {
  browser = await launch();
  mkdirSync(pictures, { recursive: true });
});
afterAll(async () => {
  await browser?.close();
});

describe('main area', () => {
  it('shows the parameters, options and machine before any run', async () => {
    const page = await open({ saved: { tema: 'claro' } });
    await page.waitForSelector('.main-head h1');
    expect(await text(page, '.main-head h1')).toBe('C(15,6,4,5)');
    expect(await text(page, '.main-head .desc')).toBe('se 5 das sorteadas estiverem entre as 15, garanto quadra');
    expect(await text(page, '.main-head .phase-tag')).toBe('Início');
    expect(await page.locator('.main-head .clock.idle').innerText()).toBe('0:00');
    expect(await page.locator('.quad .value').allInnerTexts()).toEqual(['15', '6', '4', '5']);
    expect(await page.locator('.kv > *').allInnerTexts()).toEqual([
      'Formações\n3.003',
      'Fechamento total\n5.005',
      'Limite inferior\n22',
      'Parada automática\nSIM · 30 s',
      'Avisar antes de limpar\nSIM',
      'Marcado\nNÃO',
      'Semente\n59087',
    ]);
    await page.hover('[data-testid=limite-inferior]');
    expect(await text(page, '.floattip')).toMatch(/^Piso teórico, não é meta\. Contagem simples \(fraca\)/);

    await expect.poll(() => text(page, '.sys-cpu')).toBe('Intel(R) Core(TM) i7-9700 CPU @ 3.00GHz');
    expect(await text(page, '.sys-machine')).toBe('8 núcleos · 8 threads · 3,0 GHz · 16 GB RAM');
    // a reading a second: the line appears with the second one
    await page.waitForSelector('.spark-line');
    expect(await page.locator('.sys-row').allInnerTexts()).toEqual([
      expect.stringMatching(/^Uso de CPU\n\d+%\ntotal 30%$/),
      expect.stringMatching(/^Uso de memória\n\d+ MB\nde 16 GB$/),
    ]);
    expect(await text(page, '.sys-foot')).toBe('últimos 60 s · Zelmor\nmotor parado');

    expect(await page.locator('.big3 .autofit').allInnerTexts()).toEqual(['0', '-', 'NÃO']);
    expect(await page.locator('.stats .label').allInnerTexts()).toEqual([
      'Trocas',
      'Tentativas',
      'Apagados',
      'Descobertas',
      'Alvo',
      'Temperatura',
      'Máx.total',
      'Fase · Modo',
    ]);
    expect(await text(page, '.chart-empty')).toBe('Ainda sem fechamento. Tecle F9 ou F8.');
    await page.context().close();
  });

  it('follows a run live and records it in the history', async () => {
    const page = await open({ runMs: 3000, held: true });
    await page.waitForSelector('.sb-item.hl[data-action=run_full]');
    await page.keyboard.press('F8');
    await page.waitForSelector('.main-head .tag-accent');
    expect(await text(page, '.main-head .tag-outline')).toBe('Regra + annealing');
    await page.waitForSelector('.ev-total');
    const firstPoints = (await page.locator('.ev-total').getAttribute('points'))!.split(' ').length;
    // the clock runs with the run
    await expect
      .poll(async () => /^\d+:\d\d$/.test(await text(page, '.clock')) && (await text(page, '.clock')) !== '0:00')
      .toBe(true);
    await page.waitForSelector('.ev-best');
    await page.waitForSelector('.ev-now', { state: 'attached' });
    expect((await page.locator('.ev-total').getAttribute('points'))!.split(' ').length).toBeGreaterThan(firstPoints);
    expect(await page.locator('.ev-ticks span').allInnerTexts()).toEqual(['0', '10', '20', '30', '40', '50']);
    expect(await page.locator('.ev-times span').allInnerTexts()).toEqual([
      '0:00',
      '0:05',
      '0:10',
      '0:15',
      '0:20',
      '0:25',
      '0:30',
    ]);
    expect(await page.locator('.stats .warn .label').innerText()).toBe('Descobertas');
    expect(await text(page, '.sys-foot')).toBe('últimos 60 s · Zelmor\nmotor rodando');

    await endRun(page);
    await page.waitForSelector('.led:not(.on)');
    await page.waitForSelector('.ev-region');
    expect(await page.locator('.ev-now').count()).toBe(0);
    expect(await page.locator('.big3 .autofit').allInnerTexts()).toEqual(['21', '21', 'SIM']);
    expect(await text(page, '.big-complete .note')).toBe('melhor fechamento (21 jogos) válido');
    expect(await text(page, '.aba[data-tab=historico] .aba-n')).toBe('1');

    await page.click('.aba[data-tab=dezenas]');
    await page.waitForSelector('.dz-barra');
    expect(await page.locator('.dz-col').count()).toBe(15);
    expect(await text(page, '.dz-resumo')).toMatch(
      /mais usada 10 jogos\s+menos usada 6 jogos\s+média 8,0\s+diferença 4/,
    );
    expect(await page.locator('.dz-val').count()).toBe(15);

    await page.click('.aba[data-tab=historico]');
    await page.waitForSelector('.hist-table');
    const cells = await page.locator('.hist-table tbody td').allInnerTexts();
    expect(cells).toEqual([
      expect.stringMatching(/^\d\d:\d\d$/),
      '15/6/4/5',
      'Regra + annealing',
      '21',
      '0:03',
      '30 s',
      '59087',
      'Concluído',
    ]);
    await page.click('.lg-clear');
    expect(await text(page, '.chart-empty')).toBe(
      'Nenhuma execução terminada ainda. Elas aparecem aqui ao concluir ou parar.',
    );
    expect(await page.locator('.aba-n').count()).toBe(0);
    await page.context().close();
  });

  it('shows the history as cards when the table does not fit', async () => {
    const entry = {
      quando: '2020-01-02T10:00:00.000Z',
      params: '15/6/4/5',
      modo: '',
      fase: 'Interrompido',
      jogos: 1234,
      valido: false,
      tempoMs: 65_000,
      semente: 1,
      limite: null,
    };
    const page = await open({ saved: { painel: 'historico', historico: [entry, entry] } });
    await page.waitForSelector('.hist-table');
    expect(await page.locator('.hist-table .bad').first().innerText()).toBe('Interrompido · inválido');
    await page.setViewportSize({ width: 1000, height: 800 });
    await page.waitForSelector('.hist-card');
    expect(await page.locator('.hist-card').first().innerText()).toMatch(
      /^15\/6\/4\/5\s+1\.234 jogos\n- · Interrompido · inválido\n\d\d\/01 \d\d:00 · 1:05 · sem limite\nsemente 1$/,
    );
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.waitForSelector('.hist-table');
    await page.context().close();
  });

  it('fits the big numbers to their boxes', async () => {
    const page = await open();
    await page.waitForSelector('.big-total .autofit');
    const size = () =>
      page.evaluate(() => getComputedStyle(document.querySelector('.big-total .autofit span')!).fontSize);
    expect(await size()).toBe('92px');
    // a figure far wider than its box, then a resize so the box is measured again
    await page.evaluate(() => {
      (document.querySelector('.big-total .autofit span') as HTMLElement).textContent = '123.456.789.012';
    });
    await page.setViewportSize({ width: 1290, height: 800 });
    await expect.poll(async () => parseFloat(await size())).toBeLessThan(92);
    const [width, box, px] = await page.evaluate(() => {
      const b = document.querySelector('.big-total .autofit')!;
      const span = b.querySelector('span')!;
      return [span.getBoundingClientRect().width, b.clientWidth, parseFloat(getComputedStyle(span).fontSize)];
    });
    expect(px).toBeGreaterThan(14);
    expect(width).toBeLessThanOrEqual(box);
    expect(width).toBeGreaterThan(box * 0.85);
    await page.context().close();
  });

  it('copies the statistics and restarts the chart from the column menu', async () => {
    const page = await open({ runMs: 20_000, held: true });
    await page.waitForSelector('.sb-item.hl[data-action=run_full]');
    await page.keyboard.press('F8');
    await page.waitForSelector('.ev-best');
    await page.click('.stats', { button: 'right' });
    await page.waitForSelector('.ctx');
    expect(await page.locator('.ctx .ctx-item').allInnerTexts()).toEqual([
      'Copiar estatísticas',
      'Marcar fechamento\nAlt+M',
      'Evolução',
      'Dezenas',
      'Histórico',
      'Reiniciar gráfico',
      'Limpar histórico',
    ]);
    expect(await page.locator('.ctx').evaluate((el) => el.getBoundingClientRect().width)).toBe(232);
    await page.click('.ctx-item:has-text("Copiar estatísticas")');
    await expect.poll(() => text(page, '.statusbar .msg')).toBe('Estatísticas copiadas');
    const copied = (await calls(page)).find((c) => c.cmd === 'plugin:clipboard-manager|write_text')!;
    const lines = String(copied.args.text).split('\n');
    expect(lines.map((l) => l.split('\t')[0])).toEqual([
      'Total',
      'Melhor',
      'Fechamento completo',
      'Trocas',
      'Tentativas',
      'Apagados',
      'Descobertas',
      'Alvo',
      'Temperatura',
      'Máx.total',
      'Fase · Modo',
    ]);
    expect(lines[lines.length - 1]).toBe('Fase · Modo\tConstruindo');

    await page.click('.chart', { button: 'right' });
    await page.click('.ctx-item:has-text("Reiniciar gráfico")');
    // the earlier points are gone; the chart waits for two new ones
    // read as it is drawn: the two points may come soon after
    await page.waitForSelector('.chart .proc-txt:text-is("Calculando…")');
    await page.waitForSelector('.ev-total');
    await page.context().close();
  });

  it('stops the waiting picture when the system asks for reduced motion', async () => {
    const page = await open({ held: true });
    await page.waitForSelector('.sb-item.hl[data-action=run_full]');
    await page.click('.aba[data-tab=dezenas]');
    await page.keyboard.press('F8');
    await page.waitForSelector('.proc-chip');
    expect(await text(page, '.proc-txt')).toBe('Aguardando o fechamento…');
    const animation = () => page.evaluate(() => getComputedStyle(document.querySelector('.proc-chip')!).animationName);
    expect(await animation()).toBe('proc-chip');
    await page.emulateMedia({ reducedMotion: 'reduce' });
    expect(await animation()).toBe('none');
    await page.context().close();
  });
});

describe('pictures', () => {
  it.each(['claro', 'escuro'])(
    'takes the idle, running and finished main area, %s',
    async (tema) => {
      {
        const page = await open({ saved: { tema }, runMs: 4000, held: true });
        await page.waitForSelector('.spark-line');
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: resolve(pictures, `main-idle-${tema}.png`) });
        await page.keyboard.press('F8');
        await page.waitForSelector('.ev-best');
        await page.screenshot({ path: resolve(pictures, `main-running-${tema}.png`) });
        await endRun(page);
        await page.waitForSelector('.led:not(.on)');
        await page.waitForSelector('.ev-region');
        await page.screenshot({ path: resolve(pictures, `main-finished-${tema}.png`) });
        await page.click('.aba[data-tab=dezenas]');
        await page.waitForSelector('.dz-barra');
        await page.screenshot({ path: resolve(pictures, `main-numbers-${tema}.png`) });
        await page.click('.aba[data-tab=historico]');
        await page.waitForSelector('.hist-table');
        await page.screenshot({ path: resolve(pictures, `main-history-${tema}.png`) });
        await page.context().close();
      }
    },
    600_000,
  );
});
