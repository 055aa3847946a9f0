import { describe, expect, it } from 'vitest';
import { cleanDrawText, drawList, drawText } from './drawField';

describe('the draw field', () => {
  it.each([
    ['numbers above v and repeats are left out', '05, 5; 7-30 26 12', 25, 5, [5, 7, 12]],
    ['only the first m numbers count', '1 2 3 4', 25, 3, [1, 2, 3]],
    ['zero is not a number of the draw', '0 00 3', 25, 5, [3]],
    ['the limit counts kept numbers, not typed ones', '99 1 99 2', 25, 2, [1, 2]],
    ['pt-BR separators split runs', '1.2.3', 25, 5, [1, 2, 3]],
    ['leading zeros are read as decimals', '007 08 09', 25, 5, [7, 8, 9]],
    ['an empty text', '', 25, 5, []],
  ])('%s', (_name, text, v, m, list) => {
    expect(drawList(text, v, m)).toEqual(list);
  });

  it('drops letters and other signs as they are typed', () => {
    expect(cleanDrawText('1a2, b3;4.5-6 x#')).toBe('12, 3;4.5-6 ');
  });

  it('writes a picked draw as two digits joined by one blank', () => {
    expect(drawText([3, 12])).toBe('03 12');
  });
});
