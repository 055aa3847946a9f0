import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { HitsProgress, HitsResult } from '../../host/types';
import { startScan } from './hitsScan';

const result: HitsResult = {
  dist: [0, 0, 0, 0, 2000, 1003],
  formations: 3003,
  games: 21,
  guarantee_ok: true,
  message: 'Garantia de 4 se sair 5: OK',
};

// A host whose scan ends when the test says so and whose progress answers
// are whatever the test sets.
function fakeHost() {
  let settle: { ok: (r: HitsResult | null) => void; fail: (e: unknown) => void } | undefined;
  const host = {
    progress: null as HitsProgress,
    calls: [] as string[],
    hits: () => {
      host.calls.push('hits');
      return new Promise<HitsResult | null>((ok, fail) => (settle = { ok, fail }));
    },
    hitsProgress: async () => {
      host.calls.push('hits_progress');
      return host.progress;
    },
    hitsCancel: async () => {
      host.calls.push('hits_cancel');
      return null;
    },
    finish: (r: HitsResult | null) => settle!.ok(r),
    fail: (e: unknown) => settle!.fail(e),
  };
  return host;
}

function events() {
  const seen: unknown[] = [];
  return {
    seen,
    on: {
      progress: (p: [number, number]) => seen.push(['progress', ...p]),
      result: (r: HitsResult) => seen.push(['result', r.formations]),
      error: (t: string) => seen.push(['error', t]),
    },
  };
}

const polls = (calls: string[]) => calls.filter((c) => c === 'hits_progress').length;

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('a hits scan', () => {
  it('asks once, follows the progress every 100 ms and stops asking when it ends', async () => {
    const host = fakeHost();
    const e = events();
    startScan(host, e.on);
    expect(host.calls).toEqual(['hits']);
    await vi.advanceTimersByTimeAsync(100);
    // no scan registered yet: nothing changes
    expect(e.seen).toEqual([]);
    host.progress = [4096, 3003];
    await vi.advanceTimersByTimeAsync(200);
    expect(polls(host.calls)).toBe(3);
    expect(e.seen).toEqual([
      ['progress', 4096, 3003],
      ['progress', 4096, 3003],
    ]);
    host.finish(result);
    await vi.advanceTimersByTimeAsync(500);
    expect(polls(host.calls)).toBe(3);
    expect(e.seen.at(-1)).toEqual(['result', 3003]);
    expect(host.calls).not.toContain('hits_cancel');
  });

  it('shows a failed scan as its text', async () => {
    const host = fakeHost();
    const e = events();
    startScan(host, e.on);
    host.fail('Gere um fechamento primeiro (F9 ou F8).');
    await vi.advanceTimersByTimeAsync(300);
    expect(e.seen).toEqual([['error', 'Gere um fechamento primeiro (F9 ou F8).']]);
    expect(polls(host.calls)).toBe(0);
  });

  it('is cancelled when the dialog closes, and answers after that are ignored', async () => {
    const host = fakeHost();
    const e = events();
    const stop = startScan(host, e.on);
    host.progress = [0, 3003];
    await vi.advanceTimersByTimeAsync(100);
    stop();
    expect(host.calls.at(-1)).toBe('hits_cancel');
    host.progress = [4096, 3003];
    host.finish(result);
    await vi.advanceTimersByTimeAsync(500);
    expect(polls(host.calls)).toBe(1);
    expect(e.seen).toEqual([['progress', 0, 3003]]);
  });

  it('sends the cancel also after a finished scan', async () => {
    const host = fakeHost();
    const stop = startScan(host, events().on);
    host.finish(result);
    await vi.advanceTimersByTimeAsync(0);
    stop();
    expect(host.calls).toEqual(['hits', 'hits_cancel']);
  });
});
