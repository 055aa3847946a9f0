import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { calls, endRun, fakeShell, launch, openPage, waitForCall, type FakeConfig } from './browser';

let browser: Browser;
const url = inject('pageUrl');
const open = (cfg: FakeConfig = {}) => openPage(browser, url, cfg);
const titles = (page: Page) =>
  page.evaluate(() => [...document.querySelectorAll('[role=dialog]')].map((d) => d.getAttribute('aria-label')));
const box = async (page: Page, selector: string) => {
  const b = await page.locator(selector).first().boundingBox();
  if (!b) throw new Error(`no box for ${selector}`);
  return b;
};

beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

/** A finished rule run, so there is a wheel to clear. */
async function withWheel(page: Page) {
  await page.waitForSelector('.sb-item.hl[data-action=run_full]');
  await page.keyboard.press('F9');
  await page.waitForSelector('.sb-item[data-action=clear]:not(.off)');
}

describe('confirmation dialogs', () => {
  it('asks before clearing and clears on Sim; Escape or Não keep the wheel', async () => {
    const page = await open({ runMs: 50 });
    await withWheel(page);
    await page.keyboard.press('Alt+l');
    await page.waitForSelector('[role=dialog][aria-label="Limpar (Alt+L)"]');
    expect(await page.locator('.dlg-q small').innerText()).toBe('21 jogos serão descartados.');
    // the global keys are held while a dialog is open
    await page.keyboard.press('F9');
    await page.keyboard.press('Escape');
    await expect.poll(() => titles(page)).toEqual([]);
    await page.keyboard.press('Alt+l');
    await page.locator('.dlg-footer >> text=Não').click();
    await expect.poll(() => titles(page)).toEqual([]);
    await page.keyboard.press('Alt+l');
    await page.waitForSelector('[role=dialog]');
    // Sim has the focus
    await page.keyboard.press('Enter');
    await expect.poll(() => titles(page)).toEqual([]);
    await expect.poll(() => page.locator('[data-testid=limite]').innerText()).toBe('Parada automática 30 s');
    const log = (await calls(page)).map((c) => c.cmd);
    expect(log.filter((c) => c === 'clear')).toHaveLength(1);
    expect(log.filter((c) => c === 'start')).toHaveLength(1);
    await page.context().close();
  });

  // The page's time stands still from F5 on and moves only by the test's steps,
  // so the 300 ms are the page's own however slowly the machine runs it.
  async function stopOnAClock(cfg: FakeConfig) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.clock.install();
    await page.addInitScript(fakeShell, cfg);
    await page.goto(url);
    await page.waitForSelector('.sb-item.hl');
    await page.keyboard.press('F8');
    await page.waitForSelector('.led.on');
    // when the page first draws a stopping dialog, in its own time
    await page.evaluate(() => {
      const w = window as unknown as { __stopShownAt?: number };
      new MutationObserver(() => {
        if (document.querySelector('[role=dialog][aria-label="Parar (F5)"]')) w.__stopShownAt ??= performance.now();
      }).observe(document.body, { childList: true, subtree: true });
    });
    // a second ahead of the page's time, which goes on while the request travels
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    await page.keyboard.press('F5');
    // one step of the page's time at a time, until the stop was answered and the page asked again
    const stopped = async () => {
      const log = (await calls(page)).map((c) => c.cmd);
      return log.includes('stop') && log.lastIndexOf('snapshot') > log.indexOf('stop');
    };
    for (let ms = 0; ms < 100 && !(await stopped()); ms++) await page.clock.runFor(1);
    expect(await stopped()).toBe(true);
    const stopAt = (await calls(page)).find((c) => c.cmd === 'stop')!.t;
    const shownAt = () => page.evaluate(() => (window as unknown as { __stopShownAt?: number }).__stopShownAt ?? null);
    return { page, stopAt, shownAt };
  }

  it('shows no stopping dialog for a stop that ends within 300 ms', async () => {
    const { page, shownAt } = await stopOnAClock({ held: true, stopMs: 0 });
    await page.clock.runFor(20);
    await page.waitForSelector('.led:not(.on)');
    // F1 opens the keys list only once the stopping dialog has left the stack
    await expect
      .poll(async () => {
        await page.keyboard.press('F1');
        return titles(page);
      })
      .toEqual(['Teclas (F1)']);
    await page.clock.runFor(1000);
    expect(await shownAt()).toBeNull();
    await page.context().close();
  });

  it('shows the stopping dialog 300 ms after F5 for a slow stop, until the run ended', async () => {
    const { page, stopAt, shownAt } = await stopOnAClock({ held: true, stopMs: 'held' });
    await page.clock.runFor(280);
    expect(await shownAt()).toBeNull();
    await page.clock.resume();
    await page.waitForSelector('[role=dialog][aria-label="Parar (F5)"]');
    expect((await shownAt())! - stopAt).toBeGreaterThanOrEqual(300);
    expect(await page.locator('.dlg-q small').innerText()).toBe(
      'Conferindo o melhor fechamento contra todas as formações.',
    );
    await page.keyboard.press('Escape');
    await page.mouse.click(5, 400);
    expect(await titles(page)).toEqual(['Parar (F5)']);
    await endRun(page);
    await page.waitForSelector('.led:not(.on)');
    await expect.poll(() => titles(page)).toEqual([]);
    await page.context().close();
  });

  it('asks before leaving during a run; Parar e sair shuts the host down, and a refused shutdown closes the window', async () => {
    for (const refuse of [undefined, { shutdown_and_exit: 'falhou' }]) {
      const page = await open({ held: true, runMs: 60_000, refuse });
      await page.waitForSelector('.sb-item.hl');
      await page.keyboard.press('F8');
      await page.waitForSelector('.led.on');
      await page.keyboard.press('F1');
      await page.waitForSelector('.keys-line');
      // the keys list goes: the question replaces the whole stack
      await page.evaluate(() =>
        (window as unknown as { __emit(e: string, p: unknown): void }).__emit('zelmor://close-requested', null),
      );
      await expect.poll(() => titles(page)).toEqual(['Sair do Zelmor']);
      // no best wheel yet in a fresh run
      expect(await page.locator('.dlg-q small').innerText()).toBe('Parar o motor e sair?');
      await page.locator('.dlg-footer .btn-primary').click();
      await waitForCall(page, 'shutdown_and_exit');
      expect(await page.locator('.exit-msg').innerText()).toBe('Parando o motor e aguardando a thread terminar…');
      await page.keyboard.press('Escape');
      expect(await titles(page)).toEqual(['Sair do Zelmor']);
      const destroyed = () => calls(page).then((l) => l.some((c) => c.cmd === 'plugin:window|destroy'));
      if (refuse) await expect.poll(destroyed).toBe(true);
      else expect(await destroyed()).toBe(false);
      await page.context().close();
    }
  });

  it('lists the keys on F1', async () => {
    const page = await open();
    await page.waitForSelector('.sb-item.hl');
    await page.keyboard.press('F1');
    await page.waitForSelector('[role=dialog][aria-label="Teclas (F1)"]');
    const lines = await page.locator('.keys-line').allInnerTexts();
    expect(lines).toHaveLength(19);
    expect(lines[0].split(/\s+/)).toEqual(['Ins', 'Parâmetros']);
    expect(lines[18].split(/\s+/)).toEqual(['Alt+X', 'Sair']);
    // Tab never reaches the frame behind the dialog
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      expect(await page.evaluate(() => document.activeElement?.closest('.app-frame') ?? null)).toBeNull();
    }
    await page.locator('[title="Fechar (Esc)"]').click();
    await expect.poll(() => titles(page)).toEqual([]);
    await page.locator('.sb-item[data-action=keys]').click();
    await page.waitForSelector('.keys-line');
    await page.context().close();
  });
});

describe('text field menu', () => {
  it('offers the editing entries at the pointer, kept inside the window, and edits with undo', async () => {
    const page = await open();
    await page.waitForSelector('.sb-item.hl');
    await page.evaluate(() => {
      const input = document.createElement('input');
      input.id = 'campo';
      input.value = '01 02 03';
      input.style.cssText = 'position:fixed;right:0;bottom:0;width:76px';
      document.body.append(input);
    });
    const field = page.locator('#campo');
    const f = await box(page, '#campo');
    // inside the selected text, which a right click keeps
    const at = async () => {
      await page.mouse.click(f.x + f.width / 2, f.y + f.height / 2, { button: 'right' });
      await page.waitForSelector('.ctx');
    };
    await field.click();
    await field.evaluate((el: HTMLInputElement) => el.select());
    await at();
    const menu = await box(page, '.ctx');
    expect(menu.width).toBe(210);
    expect((await box(page, '.ctx-item')).height).toBe(28);
    expect((await box(page, '.ctx-sep')).height).toBe(1);
    expect(menu.x + menu.width).toBeCloseTo(1280 - 8, 0);
    expect(menu.y + menu.height).toBeCloseTo(800 - 8, 0);
    expect(await page.locator('.ctx-item').allInnerTexts()).toEqual([
      'Desfazer\nCtrl+Z',
      'Refazer\nCtrl+Y',
      'Recortar\nCtrl+X',
      'Copiar\nCtrl+C',
      'Colar\nCtrl+V',
      'Selecionar tudo\nCtrl+A',
    ]);
    const item = (label: string) => page.locator('.ctx-item', { hasText: label }).click();
    await item('Recortar');
    await expect.poll(() => field.inputValue()).toBe('');
    expect(await page.evaluate(() => (window as unknown as { __clipboard: string }).__clipboard)).toBe('01 02 03');
    await at();
    expect(await page.locator('.ctx-item.off').allInnerTexts()).toEqual([
      'Recortar\nCtrl+X',
      'Copiar\nCtrl+C',
      'Selecionar tudo\nCtrl+A',
    ]);
    await item('Colar');
    await expect.poll(() => field.inputValue()).toBe('01 02 03');
    // the field's own history took both edits
    await at();
    await item('Desfazer');
    await expect.poll(() => field.inputValue()).toBe('');
    await at();
    await item('Desfazer');
    await expect.poll(() => field.inputValue()).toBe('01 02 03');
    await at();
    await item('Refazer');
    await expect.poll(() => field.inputValue()).toBe('');
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.ctx').count()).toBe(0);
    await page.context().close();
  });
});

describe('look', () => {
  it('draws the dialog window at its metrics', async () => {
    const page = await open({ runMs: 50 });
    await withWheel(page);
    await page.keyboard.press('Alt+l');
    await page.waitForSelector('[role=dialog]');
    const win = await box(page, '.dlg');
    expect(win.width).toBe(380);
    // centred in the window
    expect(Math.round(win.x + win.width / 2)).toBe(640);
    expect((await box(page, '.dlg-title')).height).toBe(32);
    const close = await box(page, '.dlg-close');
    expect([close.width, close.height]).toEqual([46, 32]);
    expect(close.x + close.width).toBe(win.x + win.width - 1);
    for (const b of await page.locator('.dlg-footer .btn').all())
      expect((await b.boundingBox())!.width).toBeGreaterThanOrEqual(84);
    const styles = await page.evaluate(() => {
      const css = (sel: string) => getComputedStyle(document.querySelector(sel)!);
      return {
        z: css('.dlg-backdrop').zIndex,
        pad: css('.dlg-backdrop').padding,
        body: css('.win-body').padding,
        footer: css('.dlg-footer').padding,
        q: [css('.dlg-q').fontSize, css('.dlg-q').fontWeight, css('.dlg-q small').fontSize],
      };
    });
    expect(styles).toEqual({ z: '50', pad: '28px', body: '20px', footer: '14px 20px', q: ['20px', '600', '13px'] });
    await page.context().close();
  });

  it('takes a picture of every dialog in both themes', async () => {
    const dir = resolve(import.meta.dirname, '..', 'test-results');
    mkdirSync(dir, { recursive: true });
    for (const tema of ['claro', 'escuro']) {
      const shoot = async (page: Page, name: string) => {
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: resolve(dir, `dialog-${name}-${tema}.png`) });
      };
      const idle = await open({ saved: { tema }, runMs: 50 });
      await withWheel(idle);
      await idle.keyboard.press('Alt+l');
      await idle.waitForSelector('[role=dialog]');
      await shoot(idle, 'limpar');
      await idle.keyboard.press('Escape');
      await idle.keyboard.press('F1');
      await idle.waitForSelector('.keys-line');
      await shoot(idle, 'teclas');
      await idle.context().close();

      const page = await open({ saved: { tema }, held: true, stopMs: 'held' });
      await page.waitForSelector('.sb-item.hl');
      await page.keyboard.press('F8');
      await page.waitForSelector('.led.on');
      await page.keyboard.press('F5');
      await page.waitForSelector('[role=dialog][aria-label="Parar (F5)"]');
      await shoot(page, 'parando');
      await page.evaluate(() => window.dispatchEvent(new Event('zelmor:sair')));
      await page.waitForSelector('[role=dialog][aria-label="Sair do Zelmor"]');
      await shoot(page, 'sair');
      await page.locator('.dlg-footer .btn-primary').click();
      await page.waitForSelector('.exit-msg');
      await shoot(page, 'saindo');
      await page.context().close();
    }
  }, 600_000);
});
