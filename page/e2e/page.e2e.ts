import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { calls, endRun, fakeShell, launch, openPage, waitForCall, writes, type FakeConfig } from './browser';

let browser: Browser;
const url = inject('pageUrl');
const open = (cfg: FakeConfig = {}) => openPage(browser, url, cfg);
const html = (page: Page) => page.evaluate(() => document.documentElement.className);
const theme = (page: Page) => page.evaluate(() => document.documentElement.dataset.theme);

beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

describe('in a plain browser', () => {
  it('renders the frame with every action off and an empty status bar', async () => {
    const page = await open({ plain: true });
    await page.waitForSelector('.sidebar .sb-item');
    expect(await page.locator('.sb-item').count()).toBe(15);
    expect(await page.locator('.sb-item.off').count()).toBe(15);
    expect(await page.locator('.statusbar').innerText()).toBe('');
    expect(await page.locator('.titlebar-title').innerText()).toBe('Zelmor');
    expect(await html(page)).not.toContain('in-shell');
    await page.context().close();
  });

  it('renders the first frame in the saved dark theme', async () => {
    const page = await open({ plain: true, saved: { tema: 'escuro' } });
    // the attribute is set before React runs, so it is there at the first paint
    expect(await theme(page)).toBe('dark');
    const bg = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    expect(bg).toBe('rgb(23, 25, 27)');
    await page.context().close();
  });
});

describe('window reveal', () => {
  it('marks the document, sets the window colour, then asks the host to show the window', async () => {
    const page = await open();
    await waitForCall(page, 'janela_pronta');
    const log = (await calls(page)).map((c) => c.cmd);
    const bg = log.indexOf('plugin:window|set_background_color');
    expect(bg).toBeGreaterThanOrEqual(0);
    expect(log.indexOf('plugin:window|inner_size')).toBeGreaterThan(bg);
    expect((await calls(page))[bg].args).toEqual({ label: 'main', value: '#f2f2f3' });
    expect(log).toContain('plugin:webview|set_webview_background_color');
    expect(log).not.toContain('plugin:window|show');
    expect(await html(page)).toMatch(/in-shell.*noframe|noframe.*in-shell/);
    await page.context().close();
  });

  // The waits themselves are timed with a clock of the test's own in src/host/reveal.test.ts.
  it('goes on after one size question when it fails, and after 500 ms when it never settles', async () => {
    const gap = async (cfg: FakeConfig) => {
      const page = await open(cfg);
      const ready = await waitForCall(page, 'janela_pronta');
      const log = await calls(page);
      await page.context().close();
      const sizes = log.filter((c) => c.cmd === 'plugin:window|inner_size');
      return { ms: ready.t - sizes[0].t, asked: sizes.length, after: sizes.every((c) => c.t <= ready.t) };
    };
    const fail = await gap({ innerSize: 'fail' });
    expect(fail).toMatchObject({ asked: 1, after: true });
    // on a loaded machine the wait may see fewer questions (even one), never a shorter deadline
    const never = await gap({ innerSize: 'never' });
    expect(never).toMatchObject({ after: true });
    expect(never.ms).toBeGreaterThanOrEqual(480);
  });

  it('shows the window itself when the host refuses', async () => {
    const page = await open({ refuseReveal: true });
    await waitForCall(page, 'plugin:window|show');
    await page.context().close();
  });
});

describe('session and runs', () => {
  const saved = {
    params: { v: 20, k: 6, t: 4, m: 5 },
    options: { auto_stop: false, time_limit_secs: 90, warn_clear: true, seed: 7 },
    tema: 'claro',
  };

  it('pushes the saved parameters and options before the first snapshot', async () => {
    const page = await open({ saved });
    await waitForCall(page, 'snapshot');
    const log = await calls(page);
    const restore = log.findIndex((c) => c.cmd === 'restaurar_sessao');
    expect(log[restore].args).toEqual({ p: saved.params, o: saved.options });
    expect(restore).toBeLessThan(log.findIndex((c) => c.cmd === 'snapshot'));
    await expect.poll(() => page.locator('[data-testid=limite]').innerText()).toBe('Parada automática desligada');
    expect(await page.locator('[data-testid=semente]').innerText()).toBe('Semente 7');
    await page.context().close();
  });

  it('runs the rule with F9, follows it and records it in the saved session', async () => {
    const page = await open({ held: true });
    await page.waitForSelector('.sb-item.hl[data-action=run_full]');
    await page.keyboard.press('F9');
    const start = await waitForCall(page, 'start');
    expect(start.args).toEqual({ mode: 'Rule' });
    await page.waitForSelector('.led.on');
    await page.waitForSelector('.sb-item.hl[data-action=stop]');
    expect(await page.locator('.sb-item[data-action=run_rule]').getAttribute('class')).toContain('off');
    expect(await page.locator('.statusbar .msg').innerText()).toBe('Trabalhando... F5 para parar');
    expect(await page.locator('[data-testid=limite]').innerText()).toBe('Sem parada automática');

    await endRun(page);
    await page.waitForSelector('.led:not(.on)');
    await expect.poll(() => page.locator('[data-testid=limite]').innerText()).toBe('21 jogos');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('zelmor.v2') ?? '{}'));
    expect(Object.keys(stored)).toEqual([
      'params',
      'options',
      'tema',
      'recentes',
      'pastaExport',
      'painel',
      'historico',
    ]);
    expect(stored.historico).toHaveLength(1);
    expect(stored.historico[0]).toMatchObject({
      params: '15/6/4/5',
      modo: 'Regra do Ostrand',
      jogos: 21,
      limite: null,
    });
    await page.context().close();
  });

  it('shows a refused action as an error notice, under a hovered tooltip', async () => {
    const page = await open({ refuse: { start: 'Ação indisponível agora.' } });
    await page.waitForSelector('.sb-item.hl[data-action=run_full]');
    await page.keyboard.press('F9');
    await page.waitForSelector('.statusbar .msg.erro');
    expect(await page.locator('.statusbar .msg').innerText()).toBe('Ação indisponível agora.');
    await page.locator('.sb-item[data-action=keys]').hover();
    await expect.poll(() => page.locator('.statusbar .msg').innerText()).toBe('Dica de keys');
    await page.mouse.move(700, 400);
    await expect.poll(() => page.locator('.statusbar .msg').innerText()).toBe('Ação indisponível agora.');
    // a disabled action's key does nothing: the next key's command comes with none before it
    await page.keyboard.press('Alt+m');
    await page.keyboard.press('F9');
    await expect.poll(async () => (await calls(page)).filter((c) => c.cmd === 'start').length).toBe(2);
    expect((await calls(page)).some((c) => c.cmd === 'mark')).toBe(false);
    await page.context().close();
  });
});

describe('answers compared by value', () => {
  it('writes the session once and asks a tooltip once while idle answers come in any key order', async () => {
    const page = await open({ shuffleKeys: true });
    await page.waitForSelector('.sb-item.hl[data-action=run_full]');
    await page.locator('.sb-item[data-action=restore]').hover();
    await expect.poll(() => page.locator('.statusbar .msg').innerText()).toBe('Marcado: 0 jogos');
    const before = (await calls(page)).filter((c) => c.cmd === 'snapshot').length;
    // several idle polls come, each with its keys in a new order
    const polls = async () => (await calls(page)).filter((c) => c.cmd === 'snapshot').length;
    await expect.poll(polls).toBeGreaterThanOrEqual(before + 3);
    const log = await calls(page);
    expect(log.filter((c) => c.cmd === 'tooltip_for')).toHaveLength(1);
    expect(await writes(page)).toHaveLength(1);
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('zelmor.v2') ?? '{}'));
    expect(Object.keys(stored.params)).toEqual(['v', 'k', 't', 'm']);
    expect(Object.keys(stored.options)).toEqual(['auto_stop', 'time_limit_secs', 'warn_clear', 'seed']);
    await page.context().close();
  });
});

describe('status bar', () => {
  it('shows each notice for 8 s from its own start', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.clock.install();
    await page.addInitScript(fakeShell, { refuse: { start: 'Ação indisponível agora.' } });
    await page.goto(url);
    const msg = page.locator('.statusbar .msg');
    await page.waitForSelector('.sb-item.hl');
    await page.keyboard.press('F9');
    await page.waitForSelector('.statusbar .msg.erro');
    // from here on the page's time moves only when the test moves it
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    await page.clock.runFor(5000);
    await page.keyboard.press('F8');
    await page.clock.runFor(5000);
    expect(await msg.innerText()).toBe('Ação indisponível agora.');
    await page.clock.runFor(3100);
    await expect.poll(() => msg.innerText()).toBe('Ins parâmetros, F9 regra Ostrand, F8 + annealing');
    await context.close();
  });

  it('asks the hovered tooltip again when the marked count changes', async () => {
    const page = await open({ runMs: 100 });
    await page.waitForSelector('.sb-item.hl');
    await page.keyboard.press('F9');
    await expect.poll(() => page.locator('[data-testid=limite]').innerText()).toBe('21 jogos');
    await page.locator('.sb-item[data-action=restore]').hover();
    await expect.poll(() => page.locator('.statusbar .msg').innerText()).toBe('Marcado: 0 jogos');
    await page.keyboard.press('Alt+m');
    await expect.poll(() => page.locator('.statusbar .msg').innerText()).toBe('Marcado: 21 jogos');
    await page.mouse.move(700, 400);
    await expect.poll(() => page.locator('.statusbar .msg').innerText()).toBe('Fechamento marcado (21 jogos)');
    await page.context().close();
  });
});

describe('browser behaviour', () => {
  it('turns off autocomplete on fields added later, keeps a declared one, and blocks browser keys', async () => {
    const page = await open({ plain: true });
    await page.waitForSelector('.sidebar');
    const result = await page.evaluate(async () => {
      const a = document.createElement('div');
      a.innerHTML = '<input id="a"><textarea id="b"></textarea><input id="c" autocomplete="name">';
      document.body.append(a);
      await new Promise((r) => setTimeout(r, 0));
      const press = (init: KeyboardEventInit) => {
        const e = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
        document.body.dispatchEvent(e);
        return e.defaultPrevented;
      };
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      document.body.dispatchEvent(menu);
      return {
        a: document.getElementById('a')!.getAttribute('autocomplete'),
        b: document.getElementById('b')!.getAttribute('autocomplete'),
        c: document.getElementById('c')!.getAttribute('autocomplete'),
        ctrlShiftR: press({ key: 'R', ctrlKey: true, shiftKey: true }),
        ctrlP: press({ key: 'p', ctrlKey: true }),
        ctrlAltP: press({ key: 'p', ctrlKey: true, altKey: true }),
        ctrlC: press({ key: 'c', ctrlKey: true }),
        menu: menu.defaultPrevented,
      };
    });
    expect(result).toEqual({
      a: 'off',
      b: 'off',
      c: 'name',
      ctrlShiftR: true,
      ctrlP: true,
      ctrlAltP: false,
      ctrlC: false,
      menu: true,
    });
    await page.context().close();
  });

  it('closes at once when idle and opens the exit question during a run', async () => {
    const page = await open({ held: true });
    await page.waitForSelector('.sb-item.hl[data-action=run_full]');
    await page.locator('.winbtn.close').click();
    await waitForCall(page, 'plugin:window|destroy');
    await page.keyboard.press('F9');
    await page.waitForSelector('.led.on');
    const before = (await calls(page)).filter((c) => c.cmd === 'plugin:window|destroy').length;
    await page.evaluate(() =>
      (window as unknown as { __emit(e: string, p: unknown): void }).__emit('zelmor://close-requested', null),
    );
    await page.waitForSelector('[role=dialog][aria-label="Sair do Zelmor"]');
    await page.keyboard.press('Escape');
    await page.waitForSelector('[role=dialog]', { state: 'detached' });
    await page.keyboard.press('Alt+x');
    await page.waitForSelector('[role=dialog][aria-label="Sair do Zelmor"]');
    expect((await calls(page)).filter((c) => c.cmd === 'plugin:window|destroy').length).toBe(before);
    await page.context().close();
  });

  it('drags the window from the title bar and toggles it once on a double click', async () => {
    const page = await open();
    await waitForCall(page, 'janela_pronta');
    await page.locator('.titlebar-title').dblclick();
    await page.locator('.winbtn[title=Minimizar]').dblclick();
    const windowCalls = async () =>
      (await calls(page))
        .map((c) => c.cmd)
        .filter(
          (c) =>
            c.startsWith('plugin:window|') &&
            !c.includes('size') &&
            !c.includes('background') &&
            !c.includes('is_maximized'),
        );
    await expect.poll(async () => (await windowCalls()).length).toBeGreaterThanOrEqual(4);
    expect(await windowCalls()).toEqual([
      'plugin:window|start_dragging',
      'plugin:window|internal_toggle_maximize',
      'plugin:window|minimize',
      'plugin:window|minimize',
    ]);
    await page.context().close();
  });

  it('follows the system theme under "sistema" and drops the edge line while maximized', async () => {
    const page = await open({ saved: { tema: 'sistema' } });
    await waitForCall(page, 'janela_pronta');
    expect(await theme(page)).toBe('light');
    await page.emulateMedia({ colorScheme: 'dark' });
    await expect.poll(() => theme(page)).toBe('dark');
    await expect
      .poll(async () =>
        (await calls(page)).some((c) => c.cmd === 'plugin:window|set_background_color' && c.args.value === '#17191b'),
      )
      .toBe(true);

    const edge = () => page.evaluate(() => getComputedStyle(document.body, '::after').boxShadow);
    expect(await edge()).toContain('inset');
    await page.evaluate(() => {
      const w = window as unknown as { __maximized: boolean; __emit(e: string, p: unknown): void };
      w.__maximized = true;
      w.__emit('zelmor://resize', { width: 1920, height: 1080 });
    });
    await expect.poll(() => html(page)).toContain('maximized');
    expect(await edge()).toBe('none');
    expect(await page.locator('.winbtn[title=Restaurar]').count()).toBe(1);
    await page.context().close();
  });

  it('switches the theme from the title bar and hands the window the new colour', async () => {
    const page = await open({ saved: { tema: 'claro' } });
    await waitForCall(page, 'janela_pronta');
    await page.locator('.winbtn.tema').click();
    expect(await theme(page)).toBe('dark');
    await expect
      .poll(async () =>
        (await calls(page)).some((c) => c.cmd === 'plugin:window|set_background_color' && c.args.value === '#17191b'),
      )
      .toBe(true);
    await page.context().close();
  });
});

describe('look', () => {
  it('pads a panel as a column, unless its own class pads it otherwise', async () => {
    const page = await open({ plain: true });
    await page.waitForSelector('.sidebar');
    const looks = await page.evaluate(() => {
      const col = document.createElement('div');
      col.className = 'col';
      col.innerHTML = '<div class="panel"></div><div class="panel chart"></div>';
      document.querySelector('.main')!.append(col);
      return Array.from(col.children, (el) => {
        const st = getComputedStyle(el);
        return [st.display, st.flexDirection, st.padding, st.borderTopWidth];
      });
    });
    expect(looks).toEqual([
      ['flex', 'column', '14px 16px', '1px'],
      ['flex', 'column', '12px 16px 10px', '1px'],
    ]);
    await page.context().close();
  });

  it('draws the window buttons at their sizes', async () => {
    const page = await open();
    await waitForCall(page, 'janela_pronta');
    const sizes = await page.evaluate(() => {
      const box = (sel: string) => {
        const r = document.querySelector(sel)!.getBoundingClientRect();
        return [Math.round(r.width), Math.round(r.height)];
      };
      const cross = document.querySelector('.winbtn.close path')!;
      return {
        bar: box('.winbtn .bar'),
        box: box('.winbtn .box'),
        cross: box('.winbtn.close path'),
        crossStroke: getComputedStyle(cross).strokeWidth,
        button: box('.winbtn.close'),
      };
    });
    expect(sizes).toEqual({ bar: [10, 1], box: [9, 9], cross: [10, 10], crossStroke: '1px', button: [46, 32] });
    await page.context().close();
  });

  it('takes a picture of both themes', async () => {
    const dir = resolve(import.meta.dirname, '..', 'test-results');
    mkdirSync(dir, { recursive: true });
    for (const tema of ['claro', 'escuro']) {
      const page = await open({ saved: { tema }, held: true });
      await page.waitForSelector('.sb-item.hl');
      await page.keyboard.press('F8');
      await page.waitForSelector('.led.on');
      await page.locator('.sb-item[data-action=mark]').hover();
      await page.evaluate(() => document.fonts.ready);
      await page.screenshot({ path: resolve(dir, `frame-${tema}.png`) });
      await page.context().close();
    }
  });
});
