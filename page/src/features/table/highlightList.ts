// The highlighted-row list, asked of the host in pieces. On a wheel of
// 90,000 games a number is held by some 50,000 of them, and the list asked
// whole was one answer of 5 to 6 MB, which the web view hands to the page's
// thread in one stretch: 0.4 to 1.3 s without a frame. Asked a piece at a
// time, each answer is a few hundred kB and the page draws its frames
// between them (page/BENCHMARKS.md, "Changing the highlighted number").
import type { RowIndices } from './rowsAnswer';

/**
 * Rows per piece: an answer of about 230 kB for games of 15 numbers, which
 * the page takes in well under a frame's worth of its thread; every piece
 * costs the host one pass over the wheel, so much smaller pieces would make
 * a long list slow to complete.
 */
export const LIST_PIECE = 2048;

export const LIST_CHANGED = 'a lista de jogos destacados mudou durante a leitura';

/**
 * Reads the whole list through `ask` (offset and limit of one `rows`
 * request of the highlighted rows), one piece after the other. Resolves to
 * null as soon as `wanted` turns false (the number or the wheel changed);
 * fails when a piece does not continue the list, so that a list is never
 * pieced together from two wheels.
 */
export async function readListInPieces(
  ask: (offset: number, limit: number) => Promise<RowIndices>,
  wheelLen: number,
  wanted: () => boolean,
): Promise<Float64Array | null> {
  const first = await ask(0, Math.min(LIST_PIECE, wheelLen));
  if (!wanted()) return null;
  const total = first.total;
  if (first.rows.length === total) return first.rows;
  if (first.rows.length > total) throw LIST_CHANGED;
  const list = new Float64Array(total);
  list.set(first.rows);
  let filled = first.rows.length;
  while (filled < total) {
    const piece = await ask(filled, LIST_PIECE);
    if (!wanted()) return null;
    if (piece.total !== total || piece.rows.length === 0 || filled + piece.rows.length > total) throw LIST_CHANGED;
    if (!(piece.rows[0] > list[filled - 1])) throw LIST_CHANGED;
    list.set(piece.rows, filled);
    filled += piece.rows.length;
  }
  return list;
}
