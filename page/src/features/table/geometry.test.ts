import { describe, expect, it } from 'vitest';
import {
  BORDER_W,
  INDEX_W,
  RIGHT_MIN,
  chipPlacement,
  effectiveLayout,
  gridMarks,
  layoutFromHost,
  layoutPx,
  tableGeometry,
} from './geometry';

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
    [3, 960],
    [15, 960],
    [20, 960],
    [25, 960],
    [25, 958],
  ])('fits a grid of %i numbers into a %i px body without scrolling sideways', (v, w) => {
    const g = tableGeometry(w, v, 6, 'grid');
    expect(INDEX_W + v * g.cellW + (v + 1) * g.gap + RIGHT_MIN).toBeLessThanOrEqual(w - BORDER_W);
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
