// The virtual list's arithmetic and the pages of rows: which rows are drawn
// for a scroll position, where to scroll to show a row, which pages to ask
// for, and the cache that holds their answers under one request key.
import { INVALID_ANSWER, U64_MAX, type Count } from '../../host';
import type { Row, Snapshot, TableQuery } from '../../host/types';
import { ROW_H } from './geometry';

export const PAGE_SIZE = 200;
/** Rows drawn above the first visible one; twice as many are added below. */
export const OVERSCAN = 8;
export const HEAD_H = 26;
export const FREQ_ROW_H = 28;
/** Padding above the first row and below the last one. */
export const EDGE = 4;
/** Scroll-area height assumed before it is measured. */
export const DEFAULT_AREA_H = 400;

export interface Range {
  first: number;
  end: number;
}

export function drawnRange(scrollTop: number, areaH: number, total: number): Range {
  const first = Math.max(0, Math.floor(scrollTop / ROW_H) - OVERSCAN);
  const end = Math.min(total, first + Math.ceil(areaH / ROW_H) + 2 * OVERSCAN);
  return { first: Math.min(first, Math.max(0, end)), end };
}

/** The height of all rows: every row's 23 px and the padding at both ends, whatever is drawn. */
export function bodyHeight(total: number): number {
  return total * ROW_H + 2 * EDGE;
}

/** Where the row at position p sits in the rows' box. */
export function rowTop(p: number): number {
  return EDGE + p * ROW_H;
}

/** The most rows ever drawn at once in an area `areaH` px high. */
export function slotCount(areaH: number): number {
  return Math.ceil(areaH / ROW_H) + 2 * OVERSCAN;
}

/**
 * The position that row element `slot` of `slots` draws while the drawn
 * range starts at `first`: each position keeps one element for as long as it
 * stays drawn, and a position that scrolls in takes the element of the one
 * that scrolled out, so a scroll step touches only the rows that changed.
 */
export function slotPosition(slot: number, first: number, slots: number): number {
  return first + ((((slot - first) % slots) + slots) % slots);
}

/** The rows an area `areaH` px high shows at `scrollTop`, without overscan: what a fling draws. */
export function visibleRange(scrollTop: number, areaH: number, total: number): Range {
  const first = Math.floor(scrollTop / ROW_H);
  const end = Math.min(total, first + Math.ceil(areaH / ROW_H) + 1);
  return { first: Math.min(first, Math.max(0, end)), end };
}

/**
 * The position each of `slots` row elements draws once `range` is drawn:
 * the range's positions take their elements, and an element outside it
 * keeps the position it drew before (`old`, null to place every element
 * anew). A step longer than the overscan draws only the visible range this
 * way, and the overscan once the scrolling pauses, since the rows it would
 * draw above and below are passed over before anyone sees them.
 */
export function slotPositions(old: readonly number[] | null, range: Range, slots: number): number[] {
  const keep = old !== null && old.length === slots;
  return Array.from({ length: slots }, (_, s) => {
    const p = slotPosition(s, range.first, slots);
    return p < range.end || !keep ? p : old[s];
  });
}

/** A step of more rows than this, between two scroll events, draws only the visible rows. */
export const LEAN_STEP = OVERSCAN;

/** The height rows can use: the area without the head and, in the grid, the frequency row. */
export function visibleHeight(areaH: number, isGrid: boolean): number {
  return areaH - HEAD_H - (isGrid ? FREQ_ROW_H : 0);
}

/** The scroll position that puts position p in the middle. */
export function centreTop(p: number, visible: number): number {
  return Math.max(0, p * ROW_H - visible / 2 + ROW_H);
}

/** The scroll position closest to `scrollTop` that shows position p whole. */
export function ensureTop(p: number, scrollTop: number, visible: number): number {
  const top = p * ROW_H + EDGE;
  if (top < scrollTop) return top;
  if (top + ROW_H > scrollTop + visible) return top + ROW_H - visible;
  return scrollTop;
}

export function wholeRows(visible: number): number {
  return Math.max(1, Math.floor(visible / ROW_H));
}

/**
 * Any change of it means the wheel may have changed. The host's count of
 * replacements is what tells apart two wheels of the same length (a restored
 * mark, a new run of the same size); the other fields alone would keep showing
 * the old rows then.
 */
export function baseKey(
  s: Pick<Snapshot, 'wheel_len' | 'phase' | 'running' | 'marked_len' | 'wheel_replacements'>,
): string {
  return [s.wheel_len, s.phase, s.running, s.marked_len, s.wheel_replacements].join('|');
}

export function tableQuery(highlight: number | null, filter: boolean, draw: number[]): TableQuery {
  return { dezena: highlight, only_highlighted: filter && highlight !== null, draw };
}

export function requestKey(base: string, query: TableQuery): string {
  return `${base}|${JSON.stringify(query)}`;
}

/** The pages asked for under one request key; each is asked once. */
export class PageRequests {
  private chave = '';
  private paginas = new Set<number>();

  /** The pages of [first, end) not yet asked for under `key`, now marked as asked. */
  take(key: string, { first, end }: Range): number[] {
    if (key !== this.chave) {
      this.chave = key;
      this.paginas = new Set();
    }
    const fresh: number[] = [];
    for (let p = Math.floor(first / PAGE_SIZE); p * PAGE_SIZE < end; p++) {
      if (this.paginas.has(p)) continue;
      this.paginas.add(p);
      fresh.push(p);
    }
    return fresh;
  }
}

/**
 * One answered page, packed: each game's numbers as bytes and its row number,
 * ordinal and marks in typed arrays. The pages a fling through 50,000 rows
 * leaves behind hold a few bytes per number instead of a heap of small
 * objects that every collection has to walk. The table's pages are read into
 * this form straight from the answer's text (rowsAnswer.ts); packRows packs
 * rows already parsed.
 */
export interface RowPage {
  count: number;
  /** Each game's numbers start at `at * stride` in `numbers`; a shorter game ends with a 0. */
  stride: number;
  numbers: Uint8Array | Uint16Array;
  /** The row number in the wheel. */
  index: Float64Array;
  /**
   * The ordinal is `ordinalHigh * 10^9 + ordinalLow`: it has up to 20
   * digits (64 bits), more than a double holds exactly, and its upper part
   * and its last nine digits each fit one.
   */
  ordinalHigh: Float64Array;
  ordinalLow: Uint32Array;
  /** The hits of the draw check, -1 without a draw. */
  hits: Int16Array;
  highlighted: Uint8Array;
}

export function packRows(rows: readonly Row[]): RowPage {
  const count = rows.length;
  let stride = 0;
  let top = 0;
  for (const r of rows) {
    stride = Math.max(stride, r.numbers.length);
    for (const n of r.numbers) top = Math.max(top, n);
  }
  const numbers = top > 255 ? new Uint16Array(count * stride) : new Uint8Array(count * stride);
  const page: RowPage = {
    count,
    stride,
    numbers,
    index: new Float64Array(count),
    ordinalHigh: new Float64Array(count),
    ordinalLow: new Uint32Array(count),
    hits: new Int16Array(count),
    highlighted: new Uint8Array(count),
  };
  rows.forEach((r, at) => {
    numbers.set(r.numbers, at * stride);
    // a row number past 2^53 cannot exist; it rounds as the hand-read page rounds it
    page.index[at] = Number(r.index);
    [page.ordinalHigh[at], page.ordinalLow[at]] = splitOrdinal(r.ordinal);
    page.hits[at] = r.hits ?? -1;
    page.highlighted[at] = r.highlighted ? 1 : 0;
  });
  return page;
}

export const ORDINAL_SPLIT = 1_000_000_000;

/** An ordinal as its part above the last nine digits and those digits; past 64 bits it is no host answer. */
export function splitOrdinal(ordinal: Count): [number, number] {
  if (typeof ordinal === 'number') return [Math.floor(ordinal / ORDINAL_SPLIT), ordinal % ORDINAL_SPLIT];
  if (ordinal < 0n || ordinal > U64_MAX) throw INVALID_ANSWER;
  const split = BigInt(ORDINAL_SPLIT);
  return [Number(ordinal / split), Number(ordinal % split)];
}

/** The ordinal of the game at `at`, whole. */
export function gameOrdinal(page: RowPage, at: number): bigint {
  return BigInt(page.ordinalHigh[at]) * BigInt(ORDINAL_SPLIT) + BigInt(page.ordinalLow[at]);
}

/** The numbers of the game at `at`: a view into the page, not a copy. */
export function gameNumbers(page: RowPage, at: number): Uint8Array | Uint16Array {
  const from = at * page.stride;
  let end = from + page.stride;
  while (end > from && page.numbers[end - 1] === 0) end--;
  return page.numbers.subarray(from, end);
}

/** The hits of the game at `at`, null without a draw. */
export function gameHits(page: RowPage, at: number): number | null {
  const h = page.hits[at];
  return h < 0 ? null : h;
}

/**
 * The rows answered under one request key, by page: adding a page copies only
 * the page list, so a wheel of 50,000 rows is never copied row by row.
 */
export interface RowCache {
  chave: string;
  paginas: ReadonlyMap<number, RowPage>;
}

export const emptyCache: RowCache = { chave: '', paginas: new Map() };

/** The cache with a page answered for `key`; unchanged when `key` is no longer the current one. */
export function addPage(cache: RowCache, key: string, current: string, page: number, rows: RowPage): RowCache {
  if (key !== current) return cache;
  const paginas = new Map(cache.chave === key ? cache.paginas : []);
  paginas.set(page, rows);
  return { chave: key, paginas };
}

/** The page holding view position `position` (its row at `position % PAGE_SIZE`), only while the cache holds the current key. */
export function cachedPage(cache: RowCache, current: string, position: number): RowPage | undefined {
  if (cache.chave !== current) return undefined;
  const page = cache.paginas.get(Math.floor(position / PAGE_SIZE));
  return page && position % PAGE_SIZE < page.count ? page : undefined;
}
