import { describe, expect, it } from 'vitest';
import { sameValue, valueKey } from './sameValue';

describe('sameValue and valueKey', () => {
  it.each<[string, unknown, unknown, boolean]>([
    ['keys in another order', { v: 15, k: 6, t: 4, m: 5 }, { t: 4, k: 6, m: 5, v: 15 }, true],
    ['nested objects in another order', { a: [{ x: 1, y: null }], b: true }, { b: true, a: [{ y: null, x: 1 }] }, true],
    ['one value differs', { v: 15, k: 6 }, { k: 6, v: 16 }, false],
    ['a key missing', { v: 15, k: 6 }, { v: 15 }, false],
    ['a key only null on one side', { a: null }, { b: null }, false],
    ['array order matters', [1, 2], [2, 1], false],
    ['an array is not an object', [1], { 0: 1 }, false],
    ['null is not an object', null, {}, false],
    ['numbers by value', 0.1 + 0.2, 0.30000000000000004, true],
    ['a text is not a number', '1', 1, false],
  ])('%s', (_name, a, b, same) => {
    expect(sameValue(a, b)).toBe(same);
    expect(valueKey(a) === valueKey(b)).toBe(same);
  });
});
