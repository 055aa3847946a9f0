import { describe, expect, it } from 'vitest';
import { running, snapshot } from '../../test/fixtures';
import {
  actions,
  decideGlobalKey,
  isEnabled,
  keyCombo,
  SIDEBAR_GROUPS,
  suggestedAction,
  type KeyLike,
} from './actions';

const key = (k: string, mods: Partial<KeyLike> = {}): KeyLike => ({
  key: k,
  code: '',
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe('keyCombo', () => {
  it.each<[KeyLike, string]>([
    [key('F9'), 'F9'],
    [key('M', { altKey: true, shiftKey: true }), 'Alt+Shift+m'],
    [key('m', { altKey: true }), 'Alt+m'],
    [key('Insert', { shiftKey: true }), 'Shift+Insert'],
    [key('Tab', { shiftKey: true }), 'Shift+Tab'],
    [key('a', { ctrlKey: true, altKey: true, shiftKey: true }), 'Ctrl+Alt+Shift+a'],
    [key(' '), ' '],
    // WebKitGTK leaves these unidentified; the physical key names them
    [key('Unidentified', { code: 'Tab', shiftKey: true }), 'Shift+Tab'],
    [key('Unidentified', { code: 'Insert', shiftKey: true }), 'Shift+Insert'],
    [key('Unidentified', { code: 'KeyM', altKey: true }), 'Alt+m'],
    [key('Unidentified', { code: 'Digit7' }), '7'],
    [key('Unidentified', { code: '' }), 'Unidentified'],
  ])('%o reads %s', (e, combo) => {
    expect(keyCombo(e)).toBe(combo);
  });
});

describe('action table', () => {
  it('has unique ids and combos, and a known group for each', () => {
    const ids = actions.map((a) => a.id);
    expect(new Set(ids).size).toBe(ids.length);
    const combos = actions.flatMap((a) => (a.combo ? [a.combo] : []));
    expect(new Set(combos).size).toBe(combos.length);
    for (const a of actions) expect([...SIDEBAR_GROUPS, 'Oculto']).toContain(a.grupo);
  });

  it('keys every snapshot flag with an action', () => {
    const ids = actions.map((a) => a.id);
    for (const flag of Object.keys(snapshot().enabled)) expect(ids).toContain(flag);
  });
});

describe('isEnabled', () => {
  it('disables everything before the first snapshot', () => {
    for (const a of actions) expect(isEnabled(a.id, null)).toBe(false);
  });

  it('follows the snapshot flags and enables actions without one', () => {
    const s = snapshot({ enabled: { mark: false, table: true } as never });
    expect(isEnabled('mark', s)).toBe(false);
    expect(isEnabled('table', s)).toBe(true);
    for (const id of ['keys', 'about', 'exit'] as const) expect(isEnabled(id, s)).toBe(true);
    // a flag the host left out
    const withoutHits = Object.fromEntries(Object.entries(s.enabled).filter(([k]) => k !== 'hits'));
    expect(isEnabled('hits', { ...s, enabled: withoutHits as typeof s.enabled })).toBe(true);
  });
});

describe('suggestedAction', () => {
  it.each([
    ['RunFull', 'run_full'],
    ['Stop', 'stop'],
    ['None', null],
    [undefined, null],
  ] as const)('%s highlights %s', (suggested, id) => {
    expect(suggestedAction(suggested)).toBe(id);
  });
});

describe('global keys', () => {
  const idle = snapshot();
  const run = running();
  const withWheel = snapshot({ wheel_len: 1234, enabled: { mark: true, hits: true } as never });

  it.each<[string, KeyLike, ReturnType<typeof snapshot> | null, boolean, boolean, string | null]>([
    ['F9 starts a rule run', key('F9'), idle, false, true, 'run_rule'],
    ['F9 does nothing while running, default still prevented', key('F9'), run, false, true, null],
    ['Tab opens the table and keeps the focus', key('Tab'), idle, false, true, 'table'],
    ['Shift+Tab opens the hits dialog', key('Tab', { shiftKey: true }), withWheel, false, true, 'hits'],
    [
      'Shift+Tab as WebKitGTK reports it opens the hits dialog',
      key('Unidentified', { code: 'Tab', shiftKey: true }),
      withWheel,
      false,
      true,
      'hits',
    ],
    ['Shift+Tab without a wheel only keeps the focus', key('Tab', { shiftKey: true }), idle, false, true, null],
    ['Alt+M with an empty wheel does nothing', key('m', { altKey: true }), idle, false, true, null],
    ['Alt+M marks a wheel', key('m', { altKey: true }), withWheel, false, true, 'mark'],
    ['F3 has no action but no browser default', key('F3'), idle, false, true, null],
    ['a letter is left alone', key('a'), idle, false, false, null],
    ['before the first snapshot nothing runs', key('F9'), null, false, true, null],
    ['a dialog keeps F9 from running', key('F9'), idle, true, true, null],
    ['a dialog gets Tab untouched', key('Tab'), idle, true, false, null],
    ['a dialog gets Insert untouched', key('Insert'), idle, true, false, null],
    ['F5 stops a run above a dialog', key('F5'), run, true, true, 'stop'],
    ['F5 does nothing above a dialog when idle', key('F5'), idle, true, true, null],
    ['Alt+X leaves the program', key('x', { altKey: true }), idle, false, true, 'exit'],
  ])('%s', (_name, e, snap, dialog, prevent, runId) => {
    const d = decideGlobalKey(e, snap, dialog);
    expect(d.prevent).toBe(prevent);
    expect(d.run?.id ?? null).toBe(runId);
  });
});
