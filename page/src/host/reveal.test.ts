// The reveal's waits on a clock the test moves: 40 ms before the first size
// question, a size question every 16 ms until the heights match, for at most
// 500 ms, and the page's own show when janela_pronta is refused.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('./invoke', () => ({ inShell: () => true, isWindows: () => false }));
vi.mock('./api', () => ({ janelaPronta: vi.fn() }));
vi.mock('./window', () => ({ applyWindowBackground: vi.fn(), innerSize: vi.fn(), showWindow: vi.fn() }));

import { janelaPronta } from './api';
import { revealWindow } from './reveal';
import { applyWindowBackground, innerSize, showWindow } from './window';

const log: string[] = [];
const at = (what: string) => log.push(`${what}@${Date.now()}`);
const PAGE_HEIGHT = 800;

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
  log.length = 0;
  vi.stubGlobal('window', { innerHeight: PAGE_HEIGHT, devicePixelRatio: 1 });
  vi.stubGlobal('document', { documentElement: { classList: { add: () => undefined } } });
  vi.mocked(applyWindowBackground).mockImplementation(async () => void at('background'));
  vi.mocked(janelaPronta).mockImplementation(async () => (at('janela_pronta'), null));
  vi.mocked(showWindow).mockImplementation(async () => (at('show'), null));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.resetAllMocks();
});

/** A size answer by question number (0 first): a height, or a failure. */
function sizes(answer: (n: number) => number | 'fail') {
  let n = 0;
  vi.mocked(innerSize).mockImplementation(async () => {
    const a = answer(n++);
    at('size');
    if (a === 'fail') throw new Error('no size');
    return { width: 1280, height: a };
  });
}

async function reveal(ms = 2000) {
  const done = revealWindow();
  await vi.advanceTimersByTimeAsync(ms);
  await done;
  return log;
}

describe('revealWindow', () => {
  it('asks the size 40 ms after the background and shows the window as soon as the heights match', async () => {
    sizes(() => PAGE_HEIGHT + 2);
    expect(await reveal()).toEqual(['background@0', 'size@40', 'janela_pronta@40']);
  });

  it('asks again every 16 ms until the heights are within 2 px', async () => {
    sizes((n) => (n < 2 ? PAGE_HEIGHT - 3 : PAGE_HEIGHT - 2));
    expect(await reveal()).toEqual(['background@0', 'size@40', 'size@56', 'size@72', 'janela_pronta@72']);
  });

  it('goes on at once when the size cannot be read', async () => {
    sizes(() => 'fail');
    expect(await reveal()).toEqual(['background@0', 'size@40', 'janela_pronta@40']);
  });

  it('gives up waiting 500 ms after the first question when the heights never match', async () => {
    sizes(() => 1);
    const seen = await reveal();
    const questions = seen.filter((e) => e.startsWith('size@'));
    expect(questions[0]).toBe('size@40');
    expect(questions.at(-1)).toBe('size@536');
    expect(questions).toHaveLength(32);
    expect(seen.at(-1)).toBe('janela_pronta@552');
    expect(showWindow).not.toHaveBeenCalled();
  });

  it('shows the window itself when janela_pronta is refused, and ignores a failing show', async () => {
    sizes(() => PAGE_HEIGHT);
    vi.mocked(janelaPronta).mockRejectedValue(new Error('not a window'));
    expect(await reveal()).toEqual(['background@0', 'size@40', 'show@40']);
    vi.mocked(showWindow).mockRejectedValue(new Error('gone'));
    await expect(reveal()).resolves.toBeDefined();
  });
});
