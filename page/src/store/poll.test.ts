import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { restoreSession, startPollLoop } from './poll';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function host(runningAt: (t: number) => boolean) {
  const log: string[] = [];
  let run = false;
  const deps = {
    atualizar: vi.fn(async () => {
      run = runningAt(Date.now());
      log.push(`snap@${Date.now()}`);
    }),
    refreshSamples: vi.fn(async () => void log.push(`samples@${Date.now()}`)),
    running: () => run,
    now: () => Date.now(),
  };
  return { deps, log };
}

describe('poll loop', () => {
  it('polls every 500 ms while idle and reads no samples', async () => {
    vi.setSystemTime(10_000);
    const { deps, log } = host(() => false);
    const stop = startPollLoop(deps);
    await vi.advanceTimersByTimeAsync(1600);
    stop();
    expect(log).toEqual(['snap@10000', 'snap@10500', 'snap@11000', 'snap@11500']);
  });

  it('polls every 100 ms while running, samples at most once a second and once after the end', async () => {
    vi.setSystemTime(10_000);
    const { deps, log } = host((t) => t < 12_250);
    const stop = startPollLoop(deps);
    await vi.advanceTimersByTimeAsync(3000);
    stop();
    const samples = log.filter((l) => l.startsWith('samples'));
    expect(samples).toEqual(['samples@10000', 'samples@11100', 'samples@12200', 'samples@12300']);
    const snaps = log.filter((l) => l.startsWith('snap')).map((l) => Number(l.split('@')[1]));
    expect(snaps.slice(0, 4)).toEqual([10_000, 10_100, 10_200, 10_300]);
    expect(snaps.filter((t) => t > 12_300)).toEqual([12_800]);
  });

  it('goes on after a failing snapshot and stops when told', async () => {
    const { deps } = host(() => false);
    deps.atualizar.mockRejectedValueOnce('falhou');
    const stop = startPollLoop(deps);
    await vi.advanceTimersByTimeAsync(1000);
    expect(deps.atualizar).toHaveBeenCalledTimes(3);
    stop();
    await vi.advanceTimersByTimeAsync(2000);
    expect(deps.atualizar).toHaveBeenCalledTimes(3);
  });

  it('schedules the next pass only after the previous one finished', async () => {
    const { deps } = host(() => false);
    deps.atualizar.mockImplementationOnce(() => new Promise((r) => setTimeout(r, 2000)));
    const stop = startPollLoop(deps);
    await vi.advanceTimersByTimeAsync(2400);
    expect(deps.atualizar).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(200);
    expect(deps.atualizar).toHaveBeenCalledTimes(2);
    stop();
  });
});

describe('session restore', () => {
  const p = { v: 9, k: 3, t: 2, m: 2 };
  const o = { auto_stop: false, time_limit_secs: 10, warn_clear: false, seed: 1 };
  const deps = () => {
    const calls: string[] = [];
    return {
      calls,
      restaurarSessao: vi.fn(async () => void calls.push('restaurar')),
      atualizar: vi.fn(async () => void calls.push('atualizar')),
      refreshSamples: vi.fn(async () => void calls.push('samples')),
    };
  };

  it('pushes saved parameters and options, then refreshes', async () => {
    const d = deps();
    await restoreSession({ params: p, options: o }, d);
    expect(d.calls).toEqual(['restaurar', 'atualizar', 'samples']);
    expect(d.restaurarSessao).toHaveBeenCalledWith(p, o);
  });

  it('restores nothing without options', async () => {
    const d = deps();
    await restoreSession({ params: p }, d);
    expect(d.calls).toEqual(['atualizar', 'samples']);
  });

  it('skips the refreshes when the host refuses', async () => {
    const d = deps();
    d.restaurarSessao.mockRejectedValueOnce('não');
    await restoreSession({ params: p, options: o }, d);
    expect(d.calls).toEqual([]);
  });
});
