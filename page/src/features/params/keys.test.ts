import { describe, expect, it } from 'vitest';
import { entryIndex, fieldMove, ringIndex } from './keys';

const press = (key: string, shiftKey = false) => ({ key, shiftKey });
const caret = (start: number, end: number, length: number) => ({ start, end, length });

describe('parameter field keys', () => {
  it.each([
    ['Tab', false, caret(1, 1, 2), 1],
    ['Tab', true, caret(1, 1, 2), -1],
    // focusing a field selects its text: the arrows then leave at once
    ['ArrowRight', false, caret(0, 2, 2), 1],
    ['ArrowLeft', false, caret(0, 2, 2), -1],
    ['ArrowRight', false, caret(1, 1, 2), 0],
    ['ArrowLeft', false, caret(1, 1, 2), 0],
    ['ArrowRight', false, caret(0, 0, 0), 1],
    ['ArrowLeft', false, caret(2, 2, 2), 0],
    ['ArrowUp', false, caret(0, 0, 2), 0],
    ['Enter', false, caret(2, 2, 2), 0],
    ['5', false, caret(2, 2, 2), 0],
  ])('%s (shift %s) at %j moves %i', (key, shift, at, move) => {
    expect(fieldMove(press(key, shift), at)).toBe(move);
  });

  it('goes round the four fields both ways', () => {
    expect([0, 1, 2, 3].map((i) => ringIndex(i, 1))).toEqual([1, 2, 3, 0]);
    expect([0, 1, 2, 3].map((i) => ringIndex(i, -1))).toEqual([3, 0, 1, 2]);
  });

  it('enters the ring from outside at Dezenas with Right and at Condição with Left', () => {
    expect([entryIndex('ArrowRight'), entryIndex('ArrowLeft'), entryIndex('Tab')]).toEqual([0, 3, null]);
  });
});
