import { describe, expect, it } from 'vitest';
import { isSuppressedShortcut } from './startup';

const k = (key: string, mods: { ctrlKey?: boolean; altKey?: boolean; shiftKey?: boolean } = {}) => ({
  key,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe('browser shortcuts', () => {
  it.each([
    [k('p', { ctrlKey: true }), true],
    [k('R', { ctrlKey: true, shiftKey: true }), true],
    [k('F', { ctrlKey: true }), true],
    [k('u', { ctrlKey: true }), true],
    [k('s', { ctrlKey: true }), true],
    [k('j', { ctrlKey: true }), true],
    [k('h', { ctrlKey: true }), true],
    [k('p', { ctrlKey: true, altKey: true }), false],
    [k('c', { ctrlKey: true }), false],
    [k('v', { ctrlKey: true }), false],
    [k('a', { ctrlKey: true }), false],
    [k('z', { ctrlKey: true }), false],
    [k('p'), false],
    [k('F5', { ctrlKey: true }), false],
  ])('%o suppressed: %s', (e, suppressed) => {
    expect(isSuppressedShortcut(e)).toBe(suppressed);
  });
});
