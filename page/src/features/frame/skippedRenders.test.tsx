// @vitest-environment jsdom
// The sidebar's items and the main area's panels skip the renders of
// snapshots that leave what they show unchanged; a change of any part they
// show must still reach the screen.
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Snapshot } from '../../host/types';
import { running, snapshot } from '../../test/fixtures';
import { storeHandle, TestStore } from '../../test/storeHarness';
import { MainArea } from '../main';
import { Sidebar } from './Sidebar';

const store = storeHandle();

function shown(start: Snapshot) {
  render(
    <TestStore start={{ snap: start }} handle={store}>
      <Sidebar onHover={() => undefined} />
      <MainArea />
    </TestStore>,
  );
}

const kv = (label: string) => screen.getByText(label, { selector: '.k' }).nextElementSibling?.textContent;
const item = (id: string) => document.querySelector(`[data-action="${id}"]`)!;
const base = snapshot();
const options = base.options;

// jsdom has no layout: the big figures' fitting observes nothing here
beforeEach(() =>
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      disconnect() {}
    },
  ),
);
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('a snapshot that changes one shown part', () => {
  it.each<[string, Snapshot, () => unknown, unknown]>([
    ['the marked count', snapshot({ marked_len: 1234 }), () => kv('Marcado'), 'SIM · 1.234 jogos'],
    ['the seed', snapshot({ options: { ...options, seed: 7 } }), () => kv('Semente'), '7'],
    [
      'the automatic stop',
      snapshot({ options: { ...options, auto_stop: false } }),
      () => kv('Parada automática'),
      'NÃO',
    ],
    ['the lower bound', snapshot({ preview: { ...base.preview, lower_bound: 99 } }), () => kv('Limite inferior'), '99'],
    [
      'the parameters',
      snapshot({ params: { v: 16, k: 6, t: 4, m: 5 } }),
      () => screen.getByRole('heading').textContent,
      'C(16,6,4,5)',
    ],
    ['the running flag', running(), () => screen.getByText(/^motor /).textContent, 'motor rodando'],
    [
      'an enabled flag',
      snapshot({ enabled: { ...base.enabled, mark: true } }),
      () => item('mark').getAttribute('aria-disabled'),
      'false',
    ],
    ['the suggested action', snapshot({ suggested: 'Stop' }), () => item('stop').classList.contains('hl'), true],
  ])('shows %s', (_name, next, read, expected) => {
    shown(base);
    const before = read();
    expect(before).not.toEqual(expected);
    act(() => store.d({ type: 'snap', snap: next }));
    expect(read()).toEqual(expected);
  });
});
