// The table's geometry: which layout is in force and how wide its columns and
// chips are, from the measured body width, v and k.
import type { TableLayout } from '../../host/types';

export type LayoutMode = 'auto' | 'grid' | 'seq';
export type EffectiveLayout = 'grid' | 'seq';

export const ROW_H = 23;
export const INDEX_W = 60;
export const RIGHT_MIN = 136;
export const BORDER_W = 6;
/** Index column, right column and border: the width outside the number columns. */
export const OUTSIDE_W = INDEX_W + RIGHT_MIN + BORDER_W;
const GAP_LARGE = 4;
const GAP_SMALL = 2;
const SEQ_CELL = 30;
const LARGE_MIN = 28;

export interface TableGeometry {
  modo: EffectiveLayout;
  isGrid: boolean;
  cellW: number;
  chipW: number;
  chipH: number;
  fs: number;
  gap: number;
  headFs: number;
  /** The row grid's column template. */
  cols: string;
  /** Whether a divider follows the 0-based number column i. */
  sep(i: number): boolean;
}

/** The width the host is asked about for the automatic layout. */
export function layoutPx(w: number, v: number): number {
  return Math.max(0, w - BORDER_W - INDEX_W - RIGHT_MIN - (v + 1) * GAP_SMALL);
}

export function layoutFromHost(answer: TableLayout | string): EffectiveLayout {
  return answer === 'Grid' ? 'grid' : 'seq';
}

export function effectiveLayout(mode: LayoutMode, auto: EffectiveLayout): EffectiveLayout {
  return mode === 'auto' ? auto : mode;
}

export function tableGeometry(w: number, v: number, k: number, modo: EffectiveLayout): TableGeometry {
  const isGrid = modo === 'grid';
  const h = w - OUTSIDE_W;
  const cols = (n: number, cell: number) => `${INDEX_W}px repeat(${n}, ${cell}px) minmax(${RIGHT_MIN}px, 1fr)`;
  const sep = (i: number) => isGrid && (i + 1) % 10 === 0 && i < v - 1;
  if (!isGrid) {
    return {
      modo,
      isGrid,
      cellW: SEQ_CELL,
      chipW: 28,
      chipH: 19,
      fs: 12,
      gap: GAP_LARGE,
      headFs: 10,
      cols: cols(k, SEQ_CELL),
      sep,
    };
  }
  const x = Math.floor((h - (v + 1) * GAP_LARGE) / v);
  if (x >= LARGE_MIN) {
    const cellW = Math.min(30, x);
    return {
      modo,
      isGrid,
      cellW,
      chipW: cellW - 2,
      chipH: 19,
      fs: 12,
      gap: GAP_LARGE,
      headFs: 10,
      cols: cols(v, cellW),
      sep,
    };
  }
  const cellW = Math.max(22, Math.min(27, Math.floor((h - (v + 1) * GAP_SMALL) / v)));
  return {
    modo,
    isGrid,
    cellW,
    chipW: cellW - 1,
    chipH: 17,
    fs: 10.5,
    gap: GAP_SMALL,
    headFs: 9,
    cols: cols(v, cellW),
    sep,
  };
}

/**
 * Where the grid's number columns lie inside a row, for drawing the dots of
 * absent numbers and the dividers as one background instead of an element
 * per cell: the first column's left edge, the column pitch, the width of all
 * v columns, and the x of each divider (in the middle of its gap).
 */
export function gridMarks(
  lay: TableGeometry,
  v: number,
): { left: number; pitch: number; width: number; seps: number[] } {
  const pitch = lay.cellW + lay.gap;
  const left = INDEX_W + lay.gap;
  const seps: number[] = [];
  for (let i = 0; i < v; i++) if (lay.sep(i)) seps.push((i + 1) * pitch - lay.gap / 2 - 0.5);
  return { left, pitch, width: v * pitch - lay.gap, seps };
}

/**
 * Where a row puts its chips: the number columns are one box starting after
 * the index column, and a chip sits centred in column `col` (0-based: the
 * number - 1 in the grid, the place in the game in the sequence), at the
 * same x as the head's cell above it. Chips placed by offset leave the row
 * nothing to lay out when its numbers change.
 */
export function chipPlacement(lay: TableGeometry, v: number, k: number): { width: number; left(col: number): number } {
  const pitch = lay.cellW + lay.gap;
  const inset = (lay.cellW - lay.chipW) / 2;
  return { width: (lay.isGrid ? v : k) * pitch - lay.gap, left: (col) => col * pitch + inset };
}
