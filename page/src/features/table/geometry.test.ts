import { describe, expect, it } from 'vitest';
import { chipPlacement, effectiveLayout, gridMarks, layoutFromHost, layoutPx, tableGeometry } from './geometry';

describe('table geometry', () => {
  it.each([
    // v, w, mode, cellW, chipW, chipH, fs, gap, headFs
    ['a compact grid for 25 numbers at 960 px', 25, 960, 'grid', 27, 26, 17, 10.5, 2, 9],
    ['the narrowest compact grid for 60 numbers at 958 px', 60, 958, 'grid', 22, 21, 17, 10.5, 2, 9],
    ['a large grid for 15 numbers at 960 px', 15, 960, 'grid', 30, 28, 19, 12, 4, 10],
    ['a large grid whose cells are exactly 28 px', 20, 852, 'grid', 28, 26, 19, 12, 4, 10],
    ['the sequence, whatever the width', 25, 400, 'seq', 30, 28, 19, 12, 4, 10],
  ] as const)('%s', (_name, v, w, mode, cellW, chipW, chipH, fs, gap, headFs) => {
    const g = tableGeometry(w, v, 6, mode);
    expect({ cellW: g.cellW, chipW: g.chipW, chipH: g.chipH, fs: g.fs, gap: g.gap, headFs: g.headFs }).toEqual({
      cellW,
      chipW,
      chipH,
      fs,
      gap,
      headFs,
    });
    expect(g.isGrid).toBe(mode === 'grid');
  });

  it.each([
    // v, w, the longest count's text, cellW, chipW, freqChipW
    ['counts of four digits fit the compact grid as they are', 25, 960, '9999', 27, 26, 26],
    ['counts of four digits fit the large grid as they are', 15, 960, '9999', 30, 28, 28],
    ['a grouped count widens the compact columns, not the row chips', 25, 960, '45.102', 38, 26, 37],
    ['a grouped count widens the large columns too', 15, 960, '45.102', 43, 28, 41],
  ] as const)('%s', (_name, v, w, text, cellW, chipW, freqChipW) => {
    const g = tableGeometry(w, v, 6, 'grid', text.length);
    expect({ cellW: g.cellW, chipW: g.chipW, freqChipW: g.freqChipW }).toEqual({ cellW, chipW, freqChipW });
    expect(g.cols).toBe(`60px repeat(${v}, ${cellW}px) minmax(136px, 1fr)`);
  });

  it('lays out v number columns in the grid and k in the sequence, between the index and the right column', () => {
    expect(tableGeometry(960, 15, 6, 'grid').cols).toBe('60px repeat(15, 30px) minmax(136px, 1fr)');
    expect(tableGeometry(960, 15, 6, 'seq').cols).toBe('60px repeat(6, 30px) minmax(136px, 1fr)');
  });

  it('puts dividers after every tenth grid column but never after the last', () => {
    const seps = (v: number, mode: 'grid' | 'seq') =>
      Array.from({ length: v }, (_, i) => i).filter((i) => tableGeometry(960, v, 6, mode).sep(i));
    expect(seps(15, 'grid')).toEqual([9]);
    expect(seps(20, 'grid')).toEqual([9]);
    expect(seps(21, 'grid')).toEqual([9, 19]);
    expect(seps(25, 'seq')).toEqual([]);
  });

  it.each([
    [960, 15, 960 - 6 - 60 - 136 - 32],
    [300, 60, 0],
  ])('asks the host about %i px for %i numbers as %i px', (w, v, px) => {
    expect(layoutPx(w, v)).toBe(px);
  });

  it('takes only "Grid" as the grid and follows a manual choice over the automatic one', () => {
    expect(layoutFromHost('Grid')).toBe('grid');
    expect(layoutFromHost('Sequence')).toBe('seq');
    expect(layoutFromHost('grid')).toBe('seq');
    expect(effectiveLayout('auto', 'seq')).toBe('seq');
    expect(effectiveLayout('grid', 'seq')).toBe('grid');
  });
});

describe('grid marks', () => {
  it('place the dividers in the gap after every tenth column, from the first number column', () => {
    // a large grid of 21 numbers: 30 px cells, 4 px gaps
    const marks = gridMarks(tableGeometry(1100, 21, 6, 'grid'), 21);
    expect(marks).toEqual({ left: 64, pitch: 34, width: 21 * 34 - 4, seps: [10 * 34 - 2.5, 20 * 34 - 2.5] });
  });
});

describe('chip placement', () => {
  it.each([
    // v, k, mode, width of the number columns, x of the chips in columns 0, 1 and 10
    ['a large grid of 21 numbers: 30 px cells, 28 px chips', 1100, 21, 6, 'grid', 21 * 34 - 4, [1, 35, 341]],
    ['the compact grid of 25 numbers: 27 px cells, 26 px chips', 960, 25, 15, 'grid', 25 * 29 - 2, [0.5, 29.5, 290.5]],
    ['the sequence of 6 numbers: 30 px places, 28 px chips', 960, 60, 6, 'seq', 6 * 34 - 4, [1, 35, 341]],
  ] as const)('%s', (_name, w, v, k, mode, width, lefts) => {
    const chips = chipPlacement(tableGeometry(w, v, k, mode), v, k);
    expect(chips.width).toBe(width);
    expect([0, 1, 10].map(chips.left)).toEqual(lefts);
  });
});
