import { describe, expect, it } from 'vitest';
import { countTextW, freqFace, MIN_FS, shortCount } from './freqCounts';
import { tableGeometry } from './geometry';

describe('frequency counts in short', () => {
  it.each([
    [0, 1e3, 0, '0'],
    [950, 1e3, 0, '1,0k'],
    [1_700, 1e3, 0, '1,7k'],
    [9_949, 1e3, 0, '9,9k'],
    [9_950, 1e3, 0, '10k'],
    [42_146, 1e3, 0, '42k'],
    [42_146, 1e3, 1, '42,1k'],
    [999_499, 1e3, 0, '999k'],
    [1_961_256, 1e6, 0, '2,0M'],
    [123_456_789, 1e6, 0, '123M'],
    [123_456_789, 1e6, 1, '123,5M'],
  ] as const)('%i in units of %i with %i decimals is %s', (count, unit, places, text) => {
    expect(shortCount(count, unit, places)).toBe(text);
  });
});

describe('the frequency row face', () => {
  const compact = tableGeometry(960, 25, 15, 'grid');
  const large = tableGeometry(960, 15, 6, 'grid');
  const narrowest = tableGeometry(958, 60, 6, 'grid');

  it.each([
    // the row's counts, the chips, the texts of its least and largest count, the size
    ['counts below a thousand as they are', [312, 998], compact, ['312', '998'], 10.5],
    ['four digits in the compact grid, ungrouped and smaller', [1_650, 1_702], compact, ['1650', '1702'], 10],
    ['four digits in the large grid, grouped and smaller', [1_650, 1_702], large, ['1.650', '1.702'], 10],
    ['a large 25-number wheel in thousands, at the rows size', [41_873, 42_146], compact, ['42k', '42k'], 10.5],
    ['a large 15-number wheel in thousands with a decimal', [41_873, 42_146], large, ['41,9k', '42,1k'], 10],
    ['a rare number in the same form as the others', [4_012, 42_146], compact, ['4,0k', '42k'], 10.5],
    ['millions', [1_961_256, 2_003_999], compact, ['2,0M', '2,0M'], 10.5],
  ] as const)('%s', (_name, counts, lay, texts, fs) => {
    const face = freqFace(counts, lay.chipW, lay.fs);
    expect(counts.map(face.text)).toEqual(texts);
    expect(face.fs).toBe(fs);
    for (const c of counts) expect(countTextW(face.text(c), face.fs)).toBeLessThanOrEqual(lay.chipW - 2);
  });

  it('never writes below the least size, taking the narrowest form when none fits the narrowest chips', () => {
    const face = freqFace([9_949_999, 999_999], narrowest.chipW, narrowest.fs);
    expect(face.fs).toBe(MIN_FS);
    expect([face.text(9_949_999), face.text(999_999)]).toEqual(['9,9M', '1,0M']);
  });
});
