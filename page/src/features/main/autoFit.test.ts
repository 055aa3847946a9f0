import { describe, expect, it } from 'vitest';
import { fittedSize } from './autoFit';

describe('fittedSize', () => {
  it.each([
    ['a text twice as wide as its box', 92, 14, 400, 200, 46],
    ['a text that fits', 92, 14, 150, 200, 92],
    ['a text exactly as wide', 52, 14, 200, 200, 52],
    ['a rounded-down size', 52, 14, 300, 200, 34],
    ['a very long text, held at the minimum', 92, 14, 5000, 200, 14],
    ['another minimum', 92, 20, 5000, 200, 20],
    ['a box not laid out yet', 92, 14, 300, 0, 14],
    ['an empty text', 92, 14, 0, 200, 92],
  ])('%s', (_name, max, min, text, box, size) => {
    expect(fittedSize(max, min, text, box)).toBe(size);
  });
});
