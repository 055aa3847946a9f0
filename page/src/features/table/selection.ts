// Selecting rows with the mouse and the keys: the cursor, the anchor and the
// set of chosen row numbers.
import type { ShownRows } from './shown';

export interface Selection {
  cursor: number;
  anchor: number;
  sel: ReadonlySet<number>;
}

export const initialSelection: Selection = { cursor: 1, anchor: 1, sel: new Set() };

/** The rows shown between two view positions, both included. */
function span(shown: ShownRows, a: number, b: number): Set<number> {
  const out = new Set<number>();
  for (let p = Math.min(a, b); p <= Math.max(a, b); p++) out.add(shown.rowAt(p));
  return out;
}

/** The anchor's position, or `fallback` when the anchor is not shown. */
function anchorAt(s: Selection, shown: ShownRows, fallback: number): number {
  const p = shown.positionOf(s.anchor);
  return p < 0 ? fallback : p;
}

export interface Modifiers {
  shift: boolean;
  ctrl: boolean;
}

/** A left click on row r. */
export function pick(s: Selection, r: number, { shift, ctrl }: Modifiers, shown: ShownRows): Selection {
  if (shift) {
    const p = shown.positionOf(r);
    return { ...s, cursor: r, sel: span(shown, anchorAt(s, shown, p), p) };
  }
  if (ctrl) {
    const sel = new Set(s.sel);
    if (sel.has(r)) sel.delete(r);
    else sel.add(r);
    return { cursor: r, anchor: r, sel };
  }
  return alone(r);
}

/** Row r as the whole selection, the anchor and the cursor. */
export function alone(r: number): Selection {
  return { cursor: r, anchor: r, sel: new Set([r]) };
}

export const MOVE_KEYS = ['ArrowDown', 'ArrowUp', 'PageDown', 'PageUp', 'Home', 'End'] as const;
export type MoveKey = (typeof MOVE_KEYS)[number];

export function isMoveKey(key: string): key is MoveKey {
  return (MOVE_KEYS as readonly string[]).includes(key);
}

/** The view position a move key leads to from the cursor's. */
export function movedPosition(key: MoveKey, from: number, count: number, page: number): number {
  const to = {
    ArrowDown: from + 1,
    ArrowUp: from - 1,
    PageDown: from + page,
    PageUp: from - page,
    Home: 0,
    End: count - 1,
  }[key];
  return Math.max(0, Math.min(count - 1, to));
}

/** A move key on the rows; null when no row is shown. */
export function move(s: Selection, key: MoveKey, shift: boolean, shown: ShownRows, page: number): Selection | null {
  if (shown.count <= 0) return null;
  const from = Math.max(0, shown.positionOf(s.cursor));
  const to = movedPosition(key, from, shown.count, page);
  const r = shown.rowAt(to);
  if (shift) return { ...s, cursor: r, sel: span(shown, anchorAt(s, shown, to), to) };
  return alone(r);
}

/** Every shown row. */
export function selectAll(s: Selection, shown: ShownRows): Selection {
  const sel = new Set<number>();
  for (let p = 0; p < shown.count; p++) sel.add(shown.rowAt(p));
  return { ...s, sel };
}

export function ascending(sel: ReadonlySet<number>): number[] {
  return [...sel].sort((a, b) => a - b);
}

/** A right click: an unselected row becomes the selection alone; a selected one keeps it. */
export function forMenu(s: Selection, r: number | null): Selection {
  return r === null || s.sel.has(r) ? s : alone(r);
}
