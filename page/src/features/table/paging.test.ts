import { describe, expect, it } from 'vitest';
import type { Row } from '../../host/types';
import { snapshot } from '../../test/fixtures';
import {
  PAGE_SIZE,
  PageRequests,
  addPage,
  cachedPage,
  gameHits,
  gameNumbers,
  gameOrdinal,
  packRows,
  emptyCache,
  baseKey,
  centreTop,
  drawnRange,
  ensureTop,
  requestKey,
  bodyHeight,
  rowTop,
  slotCount,
  slotPosition,
  slotPositions,
  visibleRange,
  tableQuery,
  visibleHeight,
  wholeRows,
  type RowCache,
} from './paging';

const row = (index: number): Row => ({ index, numbers: [1, 2, 3], ordinal: index, highlighted: false, hits: null });
/** A packed page of the rows with these row numbers. */
const pageOf = (...indices: number[]) => packRows(indices.map(row));

describe('the drawn range', () => {
  it.each([
    ['at the top', 0, 500, 50_000, 0, 38],
    ['scrolled to 4600 px in a 500 px area', 4600, 500, 50_000, 192, 230],
    ['near the end of a short wheel', 4600, 500, 210, 192, 210],
    ['a wheel shorter than the area', 0, 500, 5, 0, 5],
    ['an empty wheel', 0, 500, 0, 0, 0],
  ])('%s', (_name, scrollTop, areaH, total, first, end) => {
    expect(drawnRange(scrollTop, areaH, total)).toEqual({ first, end });
  });

  it('keeps the scroll height of every row, the drawn ones at their own offsets', () => {
    // what spacers of first x 23 + 4 above and (total - end) x 23 + 4 below would give
    expect(bodyHeight(1000)).toBe(192 * 23 + 4 + 38 * 23 + 770 * 23 + 4);
    expect(bodyHeight(0)).toBe(8);
    expect(rowTop(192)).toBe(192 * 23 + 4);
    expect(rowTop(0)).toBe(4);
  });

  it('gives every drawn position its own row element, and keeps it while the position stays drawn', () => {
    const slots = slotCount(500);
    expect(slots).toBe(38);
    const drawn = (first: number) => Array.from({ length: slots }, (_, s) => slotPosition(s, first, slots));
    for (const first of [0, 1, 37, 38, 192, 49_962]) {
      expect([...drawn(first)].sort((a, b) => a - b)).toEqual(Array.from({ length: slots }, (_, i) => first + i));
    }
    // scrolling three rows on: only the three elements of the rows gone change
    const before = drawn(192);
    const after = drawn(195);
    const changed = before.flatMap((p, s) => (p === after[s] ? [] : [[p, after[s]]]));
    expect(changed.sort((a, b) => a[0] - b[0])).toEqual([
      [192, 230],
      [193, 231],
      [194, 232],
    ]);
  });
});

describe('a long step', () => {
  const slots = slotCount(500);
  const sorted = (l: readonly number[]) => [...l].sort((a, b) => a - b);

  it.each([
    ['at the top', 0, 50_000, 0, 23],
    ['between two rows', 4600 + 11, 50_000, 200, 223],
    ['near the end', 4600, 210, 200, 210],
    ['an empty wheel', 0, 0, 0, 0],
  ])('draws only the visible rows, %s', (_name, scrollTop, total, first, end) => {
    const r = visibleRange(scrollTop, 500, total);
    expect(r).toEqual({ first, end });
    // always inside what a short step draws, so the elements of both never collide
    const d = drawnRange(scrollTop, 500, total);
    expect(r.first >= d.first && r.end <= d.end).toBe(true);
  });

  it('gives the visible rows their elements and leaves the others where they were', () => {
    const before = slotPositions(null, drawnRange(0, 500, 50_000), slots);
    expect(sorted(before)).toEqual(Array.from({ length: slots }, (_, i) => i));
    const visible = visibleRange(100 * 23, 500, 50_000);
    const after = slotPositions(before, visible, slots);
    const shown = after.filter((p) => p >= visible.first && p < visible.end);
    expect(sorted(shown)).toEqual(Array.from({ length: 23 }, (_, i) => 100 + i));
    // every other element still draws the row it drew, so nothing else renders
    after.forEach((p, s) => {
      if (p < visible.first || p >= visible.end) expect(p).toBe(before[s]);
    });
    expect(new Set(after).size).toBe(slots);
  });

  it('places every element anew without a previous placing, or after the area changed height', () => {
    const r = drawnRange(4600, 500, 50_000);
    const natural = Array.from({ length: slots }, (_, s) => slotPosition(s, r.first, slots));
    expect(slotPositions(null, r, slots)).toEqual(natural);
    expect(slotPositions([1, 2, 3], r, slots)).toEqual(natural);
  });
});

describe('scrolling to a position', () => {
  // a 500 px grid area leaves 446 px for rows
  const visible = visibleHeight(500, true);

  it('measures the rows part without the head and, in the grid, the frequency row', () => {
    expect(visible).toBe(446);
    expect(visibleHeight(500, false)).toBe(474);
    expect(wholeRows(visible)).toBe(19);
    expect(wholeRows(10)).toBe(1);
  });

  it('centres a position, never above the top', () => {
    expect(centreTop(1000, visible)).toBe(1000 * 23 - 223 + 23);
    expect(centreTop(2, visible)).toBe(0);
  });

  it.each([
    ['already visible', 10, 0, 0],
    ['above the view', 10, 1000, 234],
    ['below the view', 100, 0, 100 * 23 + 4 + 23 - 446],
    ['the last whole row', 18, 0, 0],
    ['one row past it', 19, 0, 19 * 23 + 27 - 446],
  ])('scrolls the least to show a row %s', (_name, p, scrollTop, expected) => {
    expect(ensureTop(p, scrollTop, visible)).toBe(expected);
  });
});

describe('request keys', () => {
  it('join the wheel-changing snapshot fields and the query', () => {
    const base = baseKey(snapshot({ wheel_len: 21, phase: 'Concluído', marked_len: 3, wheel_replacements: 4 }));
    expect(base).toBe('21|Concluído|false|3|4');
    expect(requestKey(base, tableQuery(7, true, [1, 2]))).toBe(
      '21|Concluído|false|3|4|{"dezena":7,"only_highlighted":true,"draw":[1,2]}',
    );
  });

  it('change when the wheel is replaced by one of the same length', () => {
    // a marked wheel restored over a run's result of the same size
    const before = snapshot({ wheel_len: 45, phase: 'Concluído', marked_len: 45, wheel_replacements: 2 });
    expect(baseKey({ ...before, wheel_replacements: 3 })).not.toBe(baseKey(before));
  });

  it('filter only while a number is highlighted', () => {
    expect(tableQuery(null, true, [])).toEqual({ dezena: null, only_highlighted: false, draw: [] });
    expect(tableQuery(5, false, []).only_highlighted).toBe(false);
  });
});

describe('page requests', () => {
  it('ask each page of the drawn range once per request key', () => {
    const asked = new PageRequests();
    expect(asked.take('a', { first: 192, end: 230 })).toEqual([0, 1]);
    expect(asked.take('a', { first: 150, end: 400 })).toEqual([]);
    expect(asked.take('a', { first: 150, end: 401 })).toEqual([2]);
    expect(asked.take('b', { first: 192, end: 230 })).toEqual([0, 1]);
  });

  it('ask nothing for an empty range', () => {
    expect(new PageRequests().take('a', { first: 0, end: 0 })).toEqual([]);
  });
});

describe('the row cache', () => {
  /** The row number at a view position, as the rows view reads it. */
  const rowNumber = (cache: RowCache, key: string, p: number) => cachedPage(cache, key, p)?.index[p % PAGE_SIZE];

  it('places a page at its view positions', () => {
    const cache = addPage(emptyCache, 'a', 'a', 1, pageOf(201, 202));
    expect(rowNumber(cache, 'a', 200)).toBe(201);
    expect(rowNumber(cache, 'a', 201)).toBe(202);
    expect(cachedPage(cache, 'a', 202)).toBeUndefined();
    expect(cachedPage(cache, 'a', 0)).toBeUndefined();
  });

  it('drops an answer for an outdated key and shows no row of another key', () => {
    const old = addPage(emptyCache, 'old', 'old', 0, pageOf(1));
    expect(addPage(old, 'old', 'new', 0, pageOf(9))).toBe(old);
    // the old rows are placeholders under the new key until its page comes
    expect(cachedPage(old, 'new', 0)).toBeUndefined();
    const fresh = addPage(old, 'new', 'new', 1, pageOf(201));
    expect(cachedPage(fresh, 'new', 0)).toBeUndefined();
    expect(rowNumber(fresh, 'new', 200)).toBe(201);
    expect(cachedPage(fresh, 'old', 0)).toBeUndefined();
  });

  it('keeps the pages already answered under the same key', () => {
    const one = addPage(emptyCache, 'a', 'a', 0, pageOf(1));
    const two = addPage(one, 'a', 'a', 2, pageOf(401));
    expect([rowNumber(two, 'a', 0), rowNumber(two, 'a', 400)]).toEqual([1, 401]);
  });

  it('packs every field of a row and gives it back as the host sent it', () => {
    const rows: Row[] = [
      { index: 7, numbers: [1, 9, 25], ordinal: 2 ** 53 - 1, highlighted: true, hits: 0 },
      { index: 10, numbers: [1, 2], ordinal: 376007743224409378n, highlighted: false, hits: null },
      { index: 11, numbers: [1, 3], ordinal: 18446744073709551615n, highlighted: false, hits: null },
      { index: 8, numbers: [3, 4], ordinal: 0, highlighted: false, hits: null },
      { index: 9, numbers: [300, 301, 302], ordinal: 5, highlighted: false, hits: 3 },
    ];
    const page = packRows(rows);
    const back = rows.map((_, at) => ({
      index: page.index[at],
      numbers: [...gameNumbers(page, at)],
      ordinal: gameOrdinal(page, at),
      highlighted: page.highlighted[at] === 1,
      hits: gameHits(page, at),
    }));
    expect(back).toEqual(rows.map((r) => ({ ...r, ordinal: BigInt(r.ordinal) })));
  });

  it('takes no ordinal past 64 bits', () => {
    const row: Row = { index: 1, numbers: [1], ordinal: 18446744073709551616n, highlighted: false, hits: null };
    expect(() => packRows([row])).toThrow();
  });
});
