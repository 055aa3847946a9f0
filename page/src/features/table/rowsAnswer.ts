// A page of rows read from the text of the host's `rows` answer. A fast fling
// asks for hundreds of pages, and parsing each into an object and an array per
// row, only to pack them into typed arrays at once, left tens of MB of
// short-lived objects behind whose collections fell into scroll frames. The
// host always writes the same compact form, so that form is scanned here by
// hand into reused scratch arrays, with nothing made per row. Any other text,
// even valid JSON the host never writes, goes through the exact JSON reader
// and packRows: a surprise costs speed, never a misread page. Ordinals past
// 2^53 are read exactly either way. The collections before and after,
// measured by tests/e2e/table-scroll.bench.mjs: page/BENCHMARKS.md, "Less
// garbage: rows written directly, pages read from their text".
import { parseExactAnswer, type RowsPage } from '../../host';
import { packRows, type RowPage } from './paging';

export interface RowsAnswer {
  /** The rows of the whole query, not of this page. */
  total: number;
  page: RowPage;
}

export function readRowsPage(text: string): RowsAnswer {
  return readHostForm(text) ?? readAnyForm(text);
}

function readAnyForm(text: string): RowsAnswer {
  const value = parseExactAnswer(text) as RowsPage;
  return { total: Number(value.total_rows), page: packRows(value.rows) };
}

// Reused from page to page and grown when one needs more. What a page leaves
// in them is never read again: each page is copied out into its own arrays.
let index = new Float64Array(256);
let ordinalHigh = new Float64Array(256);
let ordinalLow = new Uint32Array(256);
let hits = new Int16Array(256);
let highlighted = new Uint8Array(256);
/** Where each game's numbers end in `numbers`. */
let ends = new Uint32Array(256);
let numbers = new Uint16Array(256 * 16);

type Scratch = Float64Array | Int16Array | Uint8Array | Uint16Array | Uint32Array;

function grown<A extends Scratch>(a: A, make: (n: number) => A): A {
  const b = make(a.length * 2);
  b.set(a);
  return b;
}

function growRows() {
  index = grown(index, (n) => new Float64Array(n));
  ordinalHigh = grown(ordinalHigh, (n) => new Float64Array(n));
  ordinalLow = grown(ordinalLow, (n) => new Uint32Array(n));
  hits = grown(hits, (n) => new Int16Array(n));
  highlighted = grown(highlighted, (n) => new Uint8Array(n));
  ends = grown(ends, (n) => new Uint32Array(n));
}

/** The position after `word` when the text has it at `at`, else -1 (also for an `at` of -1). */
function after(text: string, at: number, word: string): number {
  if (at < 0) return -1;
  for (let k = 0; k < word.length; k++) if (text.charCodeAt(at + k) !== word.charCodeAt(k)) return -1;
  return at + word.length;
}

/** The value of the last integer `integerEnd` read. */
let value = 0;

/**
 * Reads the non-negative JSON integer at `at` into `value`: its end, or -1.
 * Past 2^53 its digits no longer add up exactly, so that rare one is given
 * to Number, which rounds it the way JSON.parse does.
 */
function integerEnd(text: string, at: number): number {
  if (at < 0) return -1;
  let d = text.charCodeAt(at) - 48;
  if (!(d >= 0 && d <= 9)) return -1;
  let i = at + 1;
  let v = d;
  let exact = true;
  for (;;) {
    d = text.charCodeAt(i) - 48;
    if (!(d >= 0 && d <= 9)) break;
    // JSON has no leading zeros
    if (v === 0) return -1;
    v = v * 10 + d;
    if (v > Number.MAX_SAFE_INTEGER) exact = false;
    i++;
  }
  value = exact ? v : Number(text.slice(at, i));
  return i;
}

/** The two parts of the last ordinal `ordinalEnd` read: above its last nine digits, and those. */
let high = 0;
let low = 0;

/** The first ten of the 20 digits of 2^64 - 1, and the last nine: no ordinal is larger. */
const U64_HIGH = 18446744073;
const U64_LOW = 709551615;

/**
 * Reads the ordinal at `at` into `high` and `low`: its end, or -1, also for
 * one past 64 bits, which no host answer holds. Each part is summed from its
 * own digits, so both are exact.
 */
function ordinalEnd(text: string, at: number): number {
  if (at < 0) return -1;
  let end = at;
  for (;;) {
    const d = text.charCodeAt(end) - 48;
    if (!(d >= 0 && d <= 9)) break;
    end++;
  }
  const digits = end - at;
  if (digits === 0 || digits > 20 || (digits > 1 && text.charCodeAt(at) === 48)) return -1;
  const split = Math.max(at, end - 9);
  let h = 0;
  for (let i = at; i < split; i++) h = h * 10 + text.charCodeAt(i) - 48;
  let l = 0;
  for (let i = split; i < end; i++) l = l * 10 + text.charCodeAt(i) - 48;
  if (h > U64_HIGH || (h === U64_HIGH && l > U64_LOW)) return -1;
  high = h;
  low = l;
  return end;
}

const CLOSE_BRACKET = 93;
const CLOSE_BRACE = 125;
const COMMA = 44;

/** The page when `text` is exactly in the host's form, else null. */
function readHostForm(text: string): RowsAnswer | null {
  let at = integerEnd(text, after(text, 0, '{"total_rows":'));
  const total = value;
  at = after(text, at, ',"rows":[');
  if (at < 0) return null;
  let count = 0;
  let used = 0;
  let stride = 0;
  let top = 0;
  if (text.charCodeAt(at) === CLOSE_BRACKET) at++;
  else
    for (;;) {
      if (count === ends.length) growRows();
      at = integerEnd(text, after(text, at, '{"index":'));
      index[count] = value;
      at = after(text, at, ',"numbers":[');
      if (at < 0) return null;
      const from = used;
      if (text.charCodeAt(at) === CLOSE_BRACKET) at++;
      else
        for (;;) {
          at = integerEnd(text, at);
          if (at < 0) return null;
          if (used === numbers.length) numbers = grown(numbers, (n) => new Uint16Array(n));
          // a number past 65535 wraps here as it does in packRows' Uint16Array
          numbers[used++] = value;
          if (value > top) top = value;
          const c = text.charCodeAt(at++);
          if (c === CLOSE_BRACKET) break;
          if (c !== COMMA) return null;
        }
      if (used - from > stride) stride = used - from;
      ends[count] = used;
      at = ordinalEnd(text, after(text, at, ',"ordinal":'));
      ordinalHigh[count] = high;
      ordinalLow[count] = low;
      at = after(text, at, ',"highlighted":');
      const yes = after(text, at, 'true');
      highlighted[count] = yes < 0 ? 0 : 1;
      at = after(text, yes < 0 ? after(text, at, 'false') : yes, ',"hits":');
      const none = after(text, at, 'null');
      if (none < 0) {
        at = integerEnd(text, at);
        if (at < 0) return null;
        hits[count] = value;
      } else {
        at = none;
        hits[count] = -1;
      }
      at = after(text, at, '}');
      if (at < 0) return null;
      count++;
      const c = text.charCodeAt(at++);
      if (c === CLOSE_BRACKET) break;
      if (c !== COMMA) return null;
    }
  if (at !== text.length - 1 || text.charCodeAt(at) !== CLOSE_BRACE) return null;

  const packed = top > 255 ? new Uint16Array(count * stride) : new Uint8Array(count * stride);
  let from = 0;
  for (let r = 0; r < count; r++) {
    const end = ends[r];
    for (let j = from, to = r * stride; j < end; j++, to++) packed[to] = numbers[j];
    from = end;
  }
  const page: RowPage = {
    count,
    stride,
    numbers: packed,
    index: index.slice(0, count),
    ordinalHigh: ordinalHigh.slice(0, count),
    ordinalLow: ordinalLow.slice(0, count),
    hits: hits.slice(0, count),
    highlighted: highlighted.slice(0, count),
  };
  return { total, page };
}

/** The row numbers of one `rows` answer and the row count of its whole query. */
export interface RowIndices {
  total: number;
  rows: Float64Array;
}

/**
 * The row numbers of a `rows` answer, in its order: a piece of the
 * highlighted-row list (every row holding the number; tens of thousands on
 * a large wheel). Parsing it whole made an object and an array per row; here
 * only each row's `index` is read, and the rest of the row is passed over up
 * to its closing brace (the host's rows hold no other brace). A text not in
 * that form is parsed whole.
 */
export function readRowIndices(text: string): RowIndices {
  return indicesInHostForm(text) ?? indicesOfAnyForm(text);
}

function indicesOfAnyForm(text: string): RowIndices {
  const value = parseExactAnswer(text) as RowsPage;
  return { total: Number(value.total_rows), rows: Float64Array.from(value.rows, (r) => Number(r.index)) };
}

/** The shortest row the host writes: `{"index":1,"numbers":[],"ordinal":1,"highlighted":true,"hits":null}` and its comma. */
const SHORTEST_ROW = 67;

function indicesInHostForm(text: string): RowIndices | null {
  let at = integerEnd(text, after(text, 0, '{"total_rows":'));
  const total = value;
  at = after(text, at, ',"rows":[');
  if (at < 0) return null;
  const out = new Float64Array(Math.ceil(text.length / SHORTEST_ROW));
  let count = 0;
  if (text.charCodeAt(at) === CLOSE_BRACKET) at++;
  else
    for (;;) {
      at = integerEnd(text, after(text, at, '{"index":'));
      if (at < 0 || count === out.length) return null;
      out[count++] = value;
      at = after(text, at, ',"numbers":[');
      if (at < 0) return null;
      at = text.indexOf('}', at) + 1;
      if (at === 0) return null;
      const c = text.charCodeAt(at++);
      if (c === CLOSE_BRACKET) break;
      if (c !== COMMA) return null;
    }
  if (at !== text.length - 1 || text.charCodeAt(at) !== CLOSE_BRACE) return null;
  return { total, rows: out.slice(0, count) };
}
