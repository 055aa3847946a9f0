import { describe, expect, it } from 'vitest';
import { parseLimit } from '../../format/formats';
import { filterSeed, freeTextBad, freeTextFor, limitToSend, presetShown, seedToSend } from './limits';

describe('time limit texts', () => {
  it.each([
    ['2:30', 150],
    ['90', 90],
    ['45 seg', 45],
    ['45S', 45],
    ['3 min', 180],
    ['3min', 180],
    [' 0 ', 1],
    ['2:75', 30],
    ['1:5', 30],
    ['1h', 30],
    ['1:00:00', 30],
    ['abc', 30],
    ['', 30],
    ['99999999999999999999', 30],
  ])('OK with the free text %j over a chosen 30 s sends %i', (text, sent) => {
    expect(limitToSend(text, 30)).toBe(sent);
  });

  it('marks the free field only for a text that is not a limit', () => {
    expect(['', '2:30', '3 min', '2:75', 'abc', '1h', '1:00:00', '60:00'].map(freeTextBad)).toEqual([
      false,
      false,
      false,
      true,
      true,
      true,
      true,
      false,
    ]);
  });

  it.each([
    [150, '2:30'],
    [60, ''],
    [1800, ''],
    [45, '0:45'],
    [3599, '59:59'],
    [3600, '60:00'],
    [5400, '90:00'],
    [90061, '1501:01'],
    [0, '0:00'],
  ])('opens a limit of %i s with the free text %j, which reads back unchanged', (secs, text) => {
    expect(freeTextFor(secs)).toBe(text);
    expect(limitToSend(text, secs)).toBe(Math.max(1, secs));
    if (text) expect(parseLimit(text)).toBe(secs);
  });

  it('shows a preset as chosen only while the free field is empty', () => {
    expect(presetShown(60, '', 60)).toBe(true);
    expect(presetShown(60, '1:00', 60)).toBe(false);
    expect(presetShown(30, '', 60)).toBe(false);
  });
});

describe('seed', () => {
  it('keeps nine digits of what is typed and sends the opening seed for an empty field', () => {
    expect([filterSeed('12a34'), filterSeed('1234567890'), filterSeed('x')]).toEqual(['1234', '123456789', '']);
    expect([seedToSend('000123', 59087), seedToSend('', 59087), seedToSend('4', 59087)]).toEqual([123, 59087, 4]);
    // a seed the host holds beyond nine digits is shown, but OK keeps it as it was
    expect(seedToSend('12345678901', 77)).toBe(77);
  });
});
