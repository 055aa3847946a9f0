import { describe, expect, it } from 'vitest';
import {
  alone,
  ascending,
  forMenu,
  initialSelection,
  move,
  movedPosition,
  pick,
  selectAll,
  type Selection,
} from './selection';
import { firstAfter, shownRows } from './shown';

const all = shownRows(100, false, []);
// rows 3, 8, 20, 41 and 77 hold the highlighted number
const only = shownRows(100, true, [3, 8, 20, 41, 77]);
const state = (cursor: number, anchor: number, sel: number[]): Selection => ({ cursor, anchor, sel: new Set(sel) });
const rows = (s: Selection | null) => (s ? { cursor: s.cursor, anchor: s.anchor, sel: ascending(s.sel) } : null);

describe('shown rows', () => {
  it('map row numbers and positions one to one, through the highlighted list when filtered', () => {
    expect([all.count, all.positionOf(1), all.rowAt(99), all.positionOf(101)]).toEqual([100, 0, 100, -1]);
    expect([only.count, only.positionOf(20), only.rowAt(4), only.positionOf(21)]).toEqual([5, 2, 77, -1]);
  });

  it('find the first highlighted row after a row, cyclically', () => {
    expect(firstAfter([3, 8, 20], 5)).toBe(8);
    expect(firstAfter([3, 8, 20], 20)).toBe(3);
    expect(firstAfter([], 5)).toBeNull();
  });
});

describe('mouse selection', () => {
  it.each([
    ['a plain click selects the row alone', state(5, 5, [5, 6]), 9, {}, { cursor: 9, anchor: 9, sel: [9] }],
    [
      'Shift spans from the anchor, which stays',
      state(9, 5, [5]),
      8,
      { shift: true },
      { cursor: 8, anchor: 5, sel: [5, 6, 7, 8] },
    ],
    ['Shift spans upwards too', state(5, 5, [5]), 2, { shift: true }, { cursor: 2, anchor: 5, sel: [2, 3, 4, 5] }],
    [
      'Ctrl adds a row and makes it the anchor',
      state(5, 5, [5]),
      9,
      { ctrl: true },
      { cursor: 9, anchor: 9, sel: [5, 9] },
    ],
    ['Ctrl removes a selected row', state(5, 5, [5, 9]), 5, { ctrl: true }, { cursor: 5, anchor: 5, sel: [9] }],
  ])('%s', (_name, s, r, mods, expected) => {
    expect(rows(pick(s, r, { shift: false, ctrl: false, ...mods }, all))).toEqual(expected);
  });

  it('spans only the shown rows when filtered', () => {
    expect(rows(pick(state(3, 3, [3]), 41, { shift: true, ctrl: false }, only))).toEqual({
      cursor: 41,
      anchor: 3,
      sel: [3, 8, 20, 41],
    });
  });
});

describe('key moves', () => {
  it.each([
    ['ArrowDown', 10, 11],
    ['ArrowUp', 10, 9],
    ['ArrowUp', 0, 0],
    ['PageDown', 10, 29],
    ['PageDown', 95, 99],
    ['PageUp', 10, 0],
    ['Home', 50, 0],
    ['End', 50, 99],
  ] as const)('%s from position %i goes to %i', (key, from, to) => {
    expect(movedPosition(key, from, 100, 19)).toBe(to);
  });

  it('select the new row alone, or with Shift the rows from the anchor', () => {
    expect(rows(move(state(10, 10, [10]), 'ArrowDown', false, all, 19))).toEqual({ cursor: 11, anchor: 11, sel: [11] });
    expect(rows(move(state(10, 10, [10]), 'ArrowDown', true, all, 19))).toEqual({
      cursor: 11,
      anchor: 10,
      sel: [10, 11],
    });
  });

  it('start from the first shown row when the cursor is not shown', () => {
    expect(rows(move(state(50, 50, [50]), 'ArrowDown', false, only, 19))).toEqual({ cursor: 8, anchor: 8, sel: [8] });
  });

  it('do nothing when no row is shown', () => {
    expect(move(initialSelection, 'End', false, shownRows(0, false, []), 19)).toBeNull();
  });
});

describe('whole selections', () => {
  it('select all shown rows: every row, or only the highlighted ones when filtered', () => {
    expect(selectAll(initialSelection, all).sel.size).toBe(100);
    expect(ascending(selectAll(initialSelection, only).sel)).toEqual([3, 8, 20, 41, 77]);
  });

  it('a right click on an unselected row selects it alone; on a selected one keeps the selection', () => {
    const s = state(5, 4, [4, 5, 6]);
    expect(rows(forMenu(s, 9))).toEqual(rows(alone(9)));
    expect(forMenu(s, 5)).toBe(s);
    expect(forMenu(s, null)).toBe(s);
  });
});
