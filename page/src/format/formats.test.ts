import { describe, expect, it } from 'vitest';
import {
  formatClock,
  formatDecimal,
  formatDuration,
  formatInt,
  formatLimit,
  formatMemory,
  paramsTitle,
  parseLimit,
  twoDigits,
} from './formats';

describe('formats', () => {
  it('groups integer digits with dots', () => {
    expect([0, 999, 1000, 1234, 1234567, -45000].map(formatInt)).toEqual([
      '0',
      '999',
      '1.000',
      '1.234',
      '1.234.567',
      '-45.000',
    ]);
  });

  it('groups every digit of a bigint', () => {
    expect(
      [0n, 999n, 1832624140942590534n, 18446744073709551615n, 50445672272782096667406248628n, -9007199254740993n].map(
        formatInt,
      ),
    ).toEqual([
      '0',
      '999',
      '1.832.624.140.942.590.534',
      '18.446.744.073.709.551.615',
      '50.445.672.272.782.096.667.406.248.628',
      '-9.007.199.254.740.993',
    ]);
  });

  it('writes decimals with a comma', () => {
    expect(formatDecimal(2.45, 1)).toBe('2,5');
    expect(formatDecimal(1234.5, 3)).toBe('1.234,500');
    expect(formatDecimal(-0.01, 1)).toBe('0,0');
  });

  it('pads to two digits', () => {
    expect([twoDigits(7), twoDigits(0), twoDigits(12), twoDigits(123)]).toEqual(['07', '00', '12', '123']);
  });

  it.each([
    [0, '0:00'],
    [30, '0:30'],
    [59.9, '0:59'],
    [725, '12:05'],
    [3599, '59:59'],
    [3600, '1:00:00'],
    [3723, '1:02:03'],
  ])('formats %s s as the clock %s', (s, text) => {
    expect(formatClock(s)).toBe(text);
  });

  it('formats durations from milliseconds, dropping fractions', () => {
    expect(formatDuration(30_000)).toBe('0:30');
    expect(formatDuration(17_700)).toBe('0:17');
  });

  it.each([
    [30, '30 s'],
    [59, '59 s'],
    [60, '1 min'],
    [300, '5 min'],
    [90, '1:30'],
    [3725, '1:02:05'],
  ])('formats the limit %s as %s', (s, text) => {
    expect(formatLimit(s)).toBe(text);
  });

  it.each([
    ['2:05', 125],
    ['45 seg', 45],
    ['45seg', 45],
    ['3 MIN', 180],
    ['  30 s ', 30],
    ['90', 90],
    ['0:59', 59],
    ['62:05', 3725],
  ])('parses the limit %j as %s seconds', (text, s) => {
    expect(parseLimit(text)).toBe(s);
  });

  it.each(['2:60', '1h', '', '   ', '2:5', '-5', '1.5 min', 'min', '5 segundos', '1:60:00', '1:00:00', '1:02:05'])(
    'rejects the limit %j',
    (text) => {
      expect(parseLimit(text)).toBeNull();
    },
  );

  it.each([
    ['99999999999999999999', null],
    ['9007199254740992', null], // 2^53: the next one up reads the same
    ['9007199254740991', Number.MAX_SAFE_INTEGER],
    ['150119987579017 min', null], // 2^53 / 60 rounded up, times 60
    ['150119987579016 min', 150119987579016 * 60],
    ['150119987579017:00', null],
    ['150119987579016:31', Number.MAX_SAFE_INTEGER],
  ])('reads %j only while the page holds it exactly', (text, s) => {
    expect(parseLimit(text)).toBe(s);
  });

  it('reads back every limit it formats below an hour, and whole minutes above', () => {
    for (const s of [1, 30, 59, 60, 90, 125, 300, 3599, 3600, 7200]) expect(parseLimit(formatLimit(s))).toBe(s);
  });

  it.each([
    [0, '≈ 0 B'],
    [1023, '≈ 1023 B'],
    [1024, '≈ 1 KB'],
    [42_042, '≈ 41 KB'],
    [1536, '≈ 2 KB'],
    [1024 ** 2 * 2.5, '≈ 3 MB'],
    [1024 ** 3 * 1.49, '≈ 1 GB'],
    [1_681_680_000, '≈ 2 GB'],
    [25656738973196267476n, '≈ 23894700197 GB'],
  ])('formats %s bytes as %s', (b, text) => {
    expect(formatMemory(b)).toBe(text);
  });

  it('titles a parameter set', () => {
    expect(paramsTitle({ v: 15, k: 6, t: 4, m: 5 })).toBe('C(15,6,4,5)');
  });
});
