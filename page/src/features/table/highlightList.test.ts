import { describe, expect, it } from 'vitest';
import { LIST_CHANGED, LIST_PIECE, readListInPieces } from './highlightList';

/** A host holding `rows` as the highlighted rows: answers each piece asked and records it. */
function host(rows: number[], change?: (asked: number) => Partial<{ total: number; rows: number[] }>) {
  const asked: [number, number][] = [];
  const ask = async (offset: number, limit: number) => {
    asked.push([offset, limit]);
    const answer = { total: rows.length, rows: rows.slice(offset, offset + limit), ...change?.(asked.length) };
    return { total: answer.total, rows: Float64Array.from(answer.rows) };
  };
  return { ask, asked };
}
const every = (n: number, step: number) => Array.from({ length: n }, (_, i) => 1 + i * step);

describe('the highlighted-row list read in pieces', () => {
  it('asks a small wheel for its whole list at once', async () => {
    const h = host([2, 5, 9]);
    expect([...((await readListInPieces(h.ask, 12, () => true)) ?? [])]).toEqual([2, 5, 9]);
    expect(h.asked).toEqual([[0, 12]]);
  });

  it('pieces a long list together in order, each piece asked once', async () => {
    const rows = every(2 * LIST_PIECE + 5, 2);
    const h = host(rows);
    expect([...((await readListInPieces(h.ask, 3 * rows.length, () => true)) ?? [])]).toEqual(rows);
    expect(h.asked).toEqual([
      [0, LIST_PIECE],
      [LIST_PIECE, LIST_PIECE],
      [2 * LIST_PIECE, LIST_PIECE],
    ]);
  });

  it('stops asking once the list is no longer wanted', async () => {
    const h = host(every(3 * LIST_PIECE, 1));
    let wanted = true;
    const ask = async (offset: number, limit: number) => {
      if (offset > 0) wanted = false;
      return h.ask(offset, limit);
    };
    expect(await readListInPieces(ask, 3 * LIST_PIECE, () => wanted)).toBeNull();
    expect(h.asked).toHaveLength(2);
  });

  it.each<[string, (asked: number) => Partial<{ total: number; rows: number[] }>]>([
    ['another total', (n) => (n === 2 ? { total: 5 * LIST_PIECE } : {})],
    ['an empty piece', (n) => (n === 2 ? { rows: [] } : {})],
    ['rows that do not follow the list', (n) => (n === 2 ? { rows: [1, 2, 3] } : {})],
    ['more rows than its total', () => ({ total: 2 })],
  ])('fails when a piece brings %s, never mixing two wheels', async (_name, change) => {
    const h = host(every(2 * LIST_PIECE, 1), change);
    await expect(readListInPieces(h.ask, 2 * LIST_PIECE, () => true)).rejects.toBe(LIST_CHANGED);
  });
});
