import { describe, expect, it } from 'vitest';
import { FACE_DRAWN, FACE_HIT, rowStamps, snapShift } from './chipSheet';
import { chipPlacement, tableGeometry } from './geometry';

describe('row stamps', () => {
  const grid = chipPlacement(tableGeometry(960, 25, 15, 'grid'), 25, 15);
  const seq = chipPlacement(tableGeometry(960, 25, 15, 'seq'), 25, 15);

  it.each([
    // layout, highlighted number, draw, expected [number, face, x]
    ['grid: each number in its own column', true, null, [], [[3, 0, 58.5], [7, 0, 174.5], [21, 0, 580.5]]],
    ['sequence: each number in its place', false, null, [], [[3, 0, 1], [7, 0, 35], [21, 0, 69]]],
    ['the highlighted number and the drawn ones', true, 7, [3, 7], [[3, FACE_DRAWN, 58.5], [7, FACE_HIT | FACE_DRAWN, 174.5], [21, 0, 580.5]]],
  ] as const)('%s', (_name, isGrid, q, draw, expected) => {
    const stamps = rowStamps([3, 7, 21], isGrid, (isGrid ? grid : seq).left, q, new Set(draw));
    expect(stamps.map((s) => [s.n, s.face, s.x])).toEqual(expected);
  });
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
