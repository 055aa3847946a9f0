import { describe, expect, it } from 'vitest';
import { FACE_DRAWN, FACE_HIT, devicePx, rowRuns, sheetPlace, snapShift } from './chipSheet';
import { chipPlacement, tableGeometry } from './geometry';

describe('row runs', () => {
  const grid = chipPlacement(tableGeometry(960, 25, 15, 'grid'), 25, 15);
  const seq = chipPlacement(tableGeometry(960, 25, 15, 'seq'), 25, 15);

  it.each([
    // layout, numbers, highlighted number, draw, expected [first, last, face, x]
    [
      'grid: each number in its own column',
      true,
      [3, 7, 21],
      null,
      [],
      [
        [3, 3, 0, 58.5],
        [7, 7, 0, 174.5],
        [21, 21, 0, 580.5],
      ],
    ],
    [
      'grid: following numbers copied at once',
      true,
      [3, 4, 5, 7, 8],
      null,
      [],
      [
        [3, 5, 0, 58.5],
        [7, 8, 0, 174.5],
      ],
    ],
    [
      'grid: a face of its own breaks a run',
      true,
      [6, 7, 8, 9],
      7,
      [9],
      [
        [6, 6, 0, 145.5],
        [7, 7, FACE_HIT, 174.5],
        [8, 8, 0, 203.5],
        [9, 9, FACE_DRAWN, 232.5],
      ],
    ],
    [
      'sequence: each number in its place, never in a run',
      false,
      [3, 4, 21],
      null,
      [],
      [
        [3, 3, 0, 1],
        [4, 4, 0, 35],
        [21, 21, 0, 69],
      ],
    ],
    [
      'the highlighted number and the drawn ones',
      true,
      [3, 7, 21],
      7,
      [3, 7],
      [
        [3, 3, FACE_DRAWN, 58.5],
        [7, 7, FACE_HIT | FACE_DRAWN, 174.5],
        [21, 21, 0, 580.5],
      ],
    ],
  ] as const)('%s', (_name, isGrid, numbers, q, draw, expected) => {
    const runs = rowRuns(numbers, isGrid, (isGrid ? grid : seq).left, q, new Set(draw));
    expect(runs.map((r) => [r.n, r.last, r.face, r.x])).toEqual(expected);
    // written over the runs of a longer row, as a painted row reuses them
    const into = rowRuns([1, 5, 9, 11, 13, 20, 22, 24], true, grid.left, 9, new Set([1]));
    const again = rowRuns(numbers, isGrid, (isGrid ? grid : seq).left, q, new Set(draw), into);
    expect(again).toBe(into);
    expect(again.map((r) => [r.n, r.last, r.face, r.x])).toEqual(expected);
  });
});

describe('sheet places', () => {
  const lay = tableGeometry(960, 25, 15, 'seq');
  const seq = chipPlacement(lay, 25, 15);

  it('lays the grid sheet out as a row holding every number', () => {
    const grid = chipPlacement(tableGeometry(960, 25, 15, 'grid'), 25, 15);
    const place = sheetPlace(true, grid.left, 24, 1.25);
    expect([1, 2, 25].map(place.css)).toEqual([0, 1, 24].map(grid.left));
    expect([1, 2, 25].map(place.dev)).toEqual([0, 1, 24].map((c) => devicePx(grid.left(c), 1.25)));
  });

  it.each([1, 1.25, 1.5, 2])(
    'lays the sequence chips apart, each as far off its drawn edge as the places are, at ratio %s',
    (dpr) => {
      const place = sheetPlace(false, seq.left, lay.chipW, dpr);
      const off = snapShift(seq.left(0), dpr);
      for (let n = 1; n < 25; n++) {
        expect(place.css(n) - place.dev(n) / dpr).toBeCloseTo(off, 6);
        expect(place.dev(n + 1) - place.dev(n)).toBeGreaterThanOrEqual(devicePx(lay.chipW, dpr) + 1);
      }
    },
  );
});

describe('snap shift', () => {
  it.each([
    // x, pixel ratio, shift
    [1, 1, 0],
    [0.5, 1, -0.5],
    [0.5, 2, 0],
    [0.5, 1.25, 0.5 - 1 / 1.25],
  ])('a chip at %s px at ratio %s lies %s px off its drawn edge', (x, dpr, shift) => {
    expect(snapShift(x, dpr)).toBeCloseTo(shift, 10);
  });
});
