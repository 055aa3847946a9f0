// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setTransport } from '../host/bridge';
import type { Snapshot } from '../host/types';
import { running, snapshot } from '../test/fixtures';
import { useStore } from './context';
import { storeReducer } from './reducer';
import { SNAPSHOT_MEASURE } from './snapshotTiming';
import { StoreProvider } from './StoreProvider';

// The reducer watched, to see which actions reach it.
vi.mock('./reducer', async (original) => {
  const real = await original<typeof import('./reducer')>();
  return { ...real, storeReducer: vi.fn(real.storeReducer) };
});

// The host's answer to the next snapshot poll, given as a fresh object each
// time, as the bridge parses every answer anew.
let answer: Snapshot;
let renders = 0;

function Shown() {
  const { s } = useStore();
  renders++;
  return <div data-testid="shown">{s.snap ? `${s.snap.status}|${s.snap.elapsed_ms}|${s.snap.options.seed}` : ''}</div>;
}

/** The same values with the object's keys written in reverse order. */
function reordered<T extends object>(v: T): T {
  return Object.fromEntries(Object.entries(v).reverse()) as T;
}

const snapActions = () => vi.mocked(storeReducer).mock.calls.filter(([, a]) => a.type === 'snap').length;

const measures = () => vi.mocked(performance.measure).mock.calls.filter(([name]) => name === SNAPSHOT_MEASURE).length;

/** Lets the poll loop run its passes for `ms` of fake time. */
const pass = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(performance, 'measure');
  renders = 0;
  answer = snapshot({ status: 'pronto' });
  setTransport({
    invoke: async (cmd) => (cmd === 'snapshot' ? structuredClone(answer) : cmd === 'samples' ? [] : null),
    listen: async () => () => undefined,
  });
});

afterEach(() => {
  cleanup();
  setTransport(undefined);
  vi.mocked(performance.measure).mockRestore();
  vi.mocked(storeReducer).mockClear();
  vi.useRealTimers();
});

describe('the store provider polling the host', () => {
  it('renders nothing and measures nothing for idle polls that bring the same values, and follows a changed field', async () => {
    render(
      <StoreProvider>
        <Shown />
      </StoreProvider>,
    );
    await pass(100);
    expect(screen.getByTestId('shown').textContent).toBe('pronto|0|59087');
    const settled = renders;
    const measured = measures();
    const dispatched = snapActions();
    expect(measured).toBeGreaterThan(0);

    // ten idle polls, half of them with the keys in another order
    answer = reordered(answer);
    await pass(2500);
    answer = reordered(answer);
    await pass(2500);
    expect(snapActions()).toBe(dispatched);
    expect(renders).toBe(settled);
    expect(measures()).toBe(measured);

    // a field deep inside the record still reaches the screen
    answer = snapshot({ status: 'pronto', options: { ...answer.options, seed: 7 } });
    await pass(500);
    expect(screen.getByTestId('shown').textContent).toBe('pronto|0|7');
    expect(renders).toBe(settled + 1);
    expect(measures()).toBe(measured + 1);
  });

  it('gives a run snapshot its new counters with the unchanged parts kept as the objects already shown', async () => {
    const seen: Snapshot[] = [];
    function Keep() {
      const { s } = useStore();
      if (s.snap && seen[seen.length - 1] !== s.snap) seen.push(s.snap);
      return null;
    }
    answer = running({ elapsed_ms: 100 });
    render(
      <StoreProvider>
        <Keep />
      </StoreProvider>,
    );
    await pass(50);
    answer = running({ elapsed_ms: 200, moves: 5 });
    await pass(100);
    answer = running({ elapsed_ms: 300, moves: 9, options: { ...answer.options, warn_clear: false } });
    await pass(100);
    expect(seen.map((s) => s.elapsed_ms)).toEqual([100, 200, 300]);
    const [a, b, c] = seen;
    expect(b.params).toBe(a.params);
    expect(b.options).toBe(a.options);
    expect(b.preview).toBe(a.preview);
    expect(b.enabled).toBe(a.enabled);
    expect(b.moves).toBe(5);
    // a part that changed is the new one, the others stay
    expect(c.options).not.toBe(b.options);
    expect(c.options.warn_clear).toBe(false);
    expect(c.params).toBe(a.params);
  });
});
