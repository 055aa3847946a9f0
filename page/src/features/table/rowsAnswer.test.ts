import { afterEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../host';
import { INVALID_ANSWER } from '../../host/bridge';
import { parseExact } from '../../host/exactJson';
import type { Row, RowsPage } from '../../host/types';
import answers from '../../test/host-answers.json';
import { gameHits, gameNumbers, gameOrdinal, packRows, type RowPage } from './paging';
import { readRowIndices, readRowsPage } from './rowsAnswer';

/** What the exact JSON reader and packRows make of the text: the reading every text must match. */
function general(text: string): { total: number; page: RowPage } {
  const value = parseExact(text) as RowsPage;
  return { total: Number(value.total_rows), page: packRows(value.rows) };
}

/** A row as the host writes it; digits as text where a number would lose some. */
interface HostRow {
  index: number | string;
  numbers: number[];
  ordinal: number | string;
  highlighted: boolean;
  hits: number | null;
}

/** The host's answer text for these rows. */
function hostText(total: number | string, rows: HostRow[]): string {
  const row = (r: HostRow) =>
    `{"index":${r.index},"numbers":[${r.numbers.join(',')}],"ordinal":${r.ordinal},` +
    `"highlighted":${r.highlighted},"hits":${r.hits}}`;
  return `{"total_rows":${total},"rows":[${rows.map(row).join(',')}]}`;
}

vi.mock('../../host/exactJson', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../host/exactJson')>();
  return { ...real, parseExact: vi.fn(real.parseExact) };
});

/** Reads the text with the JSON reader watched: whether the hand-read path took it. */
function readWatched(text: string) {
  const parse = vi.mocked(parseExact);
  parse.mockClear();
  const read = readRowsPage(text);
  return { read, parsed: parse.mock.calls.length > 0 };
}

function thrown(f: () => unknown): unknown {
  try {
    f();
  } catch (e) {
    return e;
  }
  return undefined;
}

const game = (from: number, n: number) => Array.from({ length: n }, (_, i) => from + i);

describe('reading a rows answer in the host form', () => {
  it.each<[string, string]>([
    [
      'a page of games of 15 of 25 numbers',
      hostText(79441, [
        { index: 1, numbers: game(1, 15), ordinal: 3268760, highlighted: false, hits: null },
        { index: 2, numbers: game(11, 15), ordinal: 1, highlighted: true, hits: 11 },
        { index: 3, numbers: game(2, 15), ordinal: 3268759, highlighted: false, hits: 15 },
      ]),
    ],
    ['no rows', '{"total_rows":0,"rows":[]}'],
    ['rows past the last one', '{"total_rows":79441,"rows":[]}'],
    [
      'numbers past a byte',
      hostText(2, [
        { index: 1, numbers: [1, 255, 256], ordinal: 4, highlighted: false, hits: 0 },
        { index: 2, numbers: [65535, 3], ordinal: 5, highlighted: true, hits: 2 },
      ]),
    ],
    [
      'games of different lengths, and one with no numbers',
      hostText(3, [
        { index: 1, numbers: [4, 5], ordinal: 1, highlighted: false, hits: null },
        { index: 2, numbers: game(1, 20), ordinal: 2, highlighted: false, hits: null },
        { index: 3, numbers: [], ordinal: 3, highlighted: true, hits: null },
      ]),
    ],
    [
      'ordinals and row numbers around and past 2^53',
      hostText('18446744073709551615', [
        { index: '9007199254740993', numbers: [1], ordinal: '18446744073709551615', highlighted: false, hits: null },
        { index: 2, numbers: [2], ordinal: '9007199254740993', highlighted: false, hits: null },
        { index: 3, numbers: [3], ordinal: '9007199254740992', highlighted: false, hits: null },
        { index: 4, numbers: [4], ordinal: '9007199254740991', highlighted: false, hits: null },
        { index: 5, numbers: [5], ordinal: '376007743224409378', highlighted: false, hits: null },
        { index: 6, numbers: [6], ordinal: '1000000000', highlighted: false, hits: null },
        { index: 7, numbers: [7], ordinal: '999999999', highlighted: false, hits: null },
        { index: 8, numbers: [8], ordinal: '18446744073000000000', highlighted: false, hits: null },
      ]),
    ],
    [
      'a largest number of 256',
      hostText(1, [{ index: 1, numbers: [1, 256], ordinal: 1, highlighted: false, hits: null }]),
    ],
    [
      'a largest number of 255',
      hostText(1, [{ index: 1, numbers: [255, 1], ordinal: 1, highlighted: false, hits: null }]),
    ],
    ['zeros everywhere', hostText(0, [{ index: 0, numbers: [0, 0], ordinal: 0, highlighted: false, hits: 0 }])],
    [
      'values past what the page arrays hold',
      hostText(1, [{ index: 1, numbers: [70000, 1], ordinal: 1, highlighted: false, hits: 40000 }]),
    ],
  ])('%s reads by hand as the JSON reader would', (_name, text) => {
    const expected = general(text);
    const { read, parsed } = readWatched(text);
    expect(parsed).toBe(false);
    expect(read).toStrictEqual(expected);
  });

  it('reads random pages field by field as the JSON reader does, and keeps each page once the next is read', () => {
    // a fixed seed, so a failure can be repeated
    let seed = 20240611;
    const rand = (n: number) => {
      seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
      return Math.floor((seed / 2 ** 32) * n);
    };
    const digits = () => String(1 + rand(9)) + Array.from({ length: rand(20) }, () => rand(10)).join('');
    const ordinal = () => String(BigInt(digits()) % 2n ** 64n);
    // sizes past the scratch arrays' first capacity, then smaller pages over what they left
    const texts = [1000, 3, 200, 0, 257, 1].map((count) =>
      hostText(
        digits(),
        Array.from({ length: count }, () => ({
          index: rand(4) === 0 ? digits() : 1 + rand(100_000),
          numbers: Array.from({ length: 1 + rand(20) }, () => 1 + rand(rand(8) === 0 ? 1000 : 64)),
          ordinal: ordinal(),
          highlighted: rand(2) === 1,
          hits: rand(3) === 0 ? null : rand(21),
        })),
      ),
    );
    const reads = texts.map((text) => readWatched(text));
    reads.forEach(({ read, parsed }, i) => {
      expect(parsed).toBe(false);
      const value = JSON.parse(texts[i]) as RowsPage;
      const back = Array.from({ length: read.page.count }, (_, at) => ({
        index: read.page.index[at],
        numbers: [...gameNumbers(read.page, at)],
        ordinal: gameOrdinal(read.page, at),
        highlighted: read.page.highlighted[at] === 1,
        hits: gameHits(read.page, at),
      }));
      expect(read.total).toBe(value.total_rows);
      // every ordinal whole, from its digits in the text
      const ordinals = [...texts[i].matchAll(/"ordinal":(\d+)/g)].map((m) => BigInt(m[1]));
      expect(back).toEqual(value.rows.map((r: Row, at) => ({ ...r, ordinal: ordinals[at] })));
      expect(read).toStrictEqual(general(texts[i]));
    });
  });
});

describe('reading a rows answer in another form', () => {
  const one = hostText(1, [{ index: 1, numbers: [1, 2, 3], ordinal: 7, highlighted: true, hits: 2 }]);

  it.each<[string, string]>([
    ['with whitespace', JSON.stringify(JSON.parse(one), null, 1)],
    ['with a line break after it', `${one}\n`],
    [
      'with the keys in another order',
      '{"rows":[{"hits":2,"ordinal":7,"numbers":[1,2,3],"index":1,"highlighted":true}],"total_rows":1}',
    ],
    ['with an extra key', one.replace('"hits":2', '"hits":2,"extra":[1,{"a":null}]')],
    ['with an escaped key', one.replace('"index"', '"\\u0069ndex"')],
    ['with an exponent', one.replace('"ordinal":7', '"ordinal":7e0')],
    ['with a fraction', one.replace('"ordinal":7', '"ordinal":7.0')],
    ['with a negative number', one.replace('"hits":2', '"hits":-1')],
  ])('%s still reads as the JSON reader would', (_name, text) => {
    expect(readRowsPage(text)).toStrictEqual(general(text));
  });

  it.each([
    ['cut short', '{"total_rows":1,"rows":[{"index":1,"numbers":[1'],
    ['with a leading zero', '{"total_rows":01,"rows":[]}'],
    ['with a leading zero in a game', one.replace('[1,2,3]', '[01,2,3]')],
    ['with text after it', '{"total_rows":0,"rows":[]}x'],
    ['with a doubled comma', one.replace('1,2', '1,,2')],
    ['with a misspelt word', one.replace('true', 'tru')],
    ['with a row missing its closing brace', one.replace('"hits":2}', '"hits":2')],
    ['with an ordinal past 64 bits', one.replace('"ordinal":7', '"ordinal":18446744073709551616')],
    [
      'with an ordinal past 64 bits and a space',
      one.replace('"ordinal":7', '"ordinal": 123456789012345678901234567890'),
    ],
    ['empty', ''],
  ])('fails an answer %s as invalid JSON', (_name, text) => {
    expect(thrown(() => readRowsPage(text))).toBe(INVALID_ANSWER);
  });

  afterEach(() => vi.unstubAllGlobals());

  it('fails the table page request with it', async () => {
    vi.stubGlobal('window', { __ZELMOR_INTERNALS__: { invoke: async () => '{"total_rows":1,"rows":[' } });
    const query = { dezena: null, only_highlighted: false, draw: [] };
    await expect(api.rowsPage(0, 200, query, readRowsPage)).rejects.toBe(INVALID_ANSWER);
  });
});

describe('reading the row numbers of a rows answer', () => {
  const rows = (indices: number[]) =>
    hostText(
      indices.length,
      indices.map((index, i) => ({
        index,
        numbers: game(1 + (i % 10), 15),
        ordinal: '376007743224409378',
        highlighted: true,
        hits: i % 3 === 0 ? null : i % 16,
      })),
    );

  it.each<[string, string, number[]]>([
    ['a list of highlighted rows', rows([2, 5, 9, 1200, 79441]), [2, 5, 9, 1200, 79441]],
    ['one row', rows([7]), [7]],
    ['no rows', '{"total_rows":0,"rows":[]}', []],
    [
      'rows of shortest text',
      hostText(
        2,
        [1, 2].map((index) => ({ index, numbers: [], ordinal: 1, highlighted: true, hits: null })),
      ),
      [1, 2],
    ],
  ])('reads %s by hand', (_name, text, expected) => {
    const parse = vi.mocked(parseExact);
    parse.mockClear();
    expect([...readRowIndices(text).rows]).toEqual(expected);
    expect(parse).not.toHaveBeenCalled();
  });

  it("reads the whole query's row count beside a piece of its rows, by hand and by the JSON reader", () => {
    const piece = hostText(48_119, [{ index: 3, numbers: [1, 2], ordinal: 5, highlighted: true, hits: null }]);
    expect(readRowIndices(piece)).toEqual({ total: 48_119, rows: Float64Array.of(3) });
    expect(readRowIndices(JSON.stringify(JSON.parse(piece), null, 1))).toEqual({
      total: 48_119,
      rows: Float64Array.of(3),
    });
  });

  it.each<[string, string, number[]]>([
    ['with whitespace', JSON.stringify(JSON.parse(rows([3, 4])), null, 1), [3, 4]],
    [
      'with the keys in another order',
      '{"rows":[{"numbers":[1],"index":8,"ordinal":1,"highlighted":true,"hits":null}],"total_rows":1}',
      [8],
    ],
    ['with a brace inside a row', rows([3, 4]).replace('"hits":null', '"hits":null,"x":{}'), [3, 4]],
  ])('reads an answer %s as the JSON reader does', (_name, text, expected) => {
    expect([...readRowIndices(text).rows]).toEqual(expected);
  });

  it.each([
    ['cut short', rows([3, 4]).slice(0, -3)],
    ['with text after it', `${rows([3])}x`],
    ['empty', ''],
  ])('fails an answer %s as invalid JSON', (_name, text) => {
    expect(thrown(() => readRowIndices(text))).toBe(INVALID_ANSWER);
  });
});

describe("reading the host's own rows answer", () => {
  it('takes the hand-read path for the text the host writes, and reads it as the exact reader would', () => {
    // written by the host's tests, so a change of the host's form shows here
    const text = answers.rows;
    const { read, parsed } = readWatched(text);
    expect(parsed).toBe(false);
    expect(read).toStrictEqual(general(text));
    expect(read.page.count).toBeGreaterThan(0);
  });
});
