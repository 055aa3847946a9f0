// Which of the four fields a key press moves the focus to. The fields form a
// ring: Tab, Shift+Tab and the arrows at a text's edge never leave it.

export interface KeyPress {
  key: string;
  shiftKey: boolean;
}

export interface Caret {
  start: number;
  end: number;
  length: number;
}

/** +1 (next field), -1 (previous) or 0 (the key stays with the field). */
export function fieldMove(e: KeyPress, caret: Caret): -1 | 0 | 1 {
  if (e.key === 'Tab') return e.shiftKey ? -1 : 1;
  if (e.key === 'ArrowRight' && caret.end >= caret.length) return 1;
  if (e.key === 'ArrowLeft' && caret.start <= 0) return -1;
  return 0;
}

/** The field after moving from `index` by `move`, around the ring of `count`. */
export function ringIndex(index: number, move: number, count = 4): number {
  return (((index + move) % count) + count) % count;
}

/** An arrow pressed outside the fields enters the ring: Right at the first, Left at the last. */
export function entryIndex(key: string, count = 4): number | null {
  if (key === 'ArrowRight') return 0;
  if (key === 'ArrowLeft') return count - 1;
  return null;
}
