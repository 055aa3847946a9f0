// The rows the view shows: every row of the wheel, or, when filtered, the
// highlighted ones in wheel order. Maps row numbers (1-based, in the wheel)
// to view positions (0-based) and back without asking the host.
export interface ShownRows {
  filtered: boolean;
  count: number;
  /** The view position of row r, -1 when it is not shown. */
  positionOf(r: number): number;
  /** The row number at view position p. */
  rowAt(p: number): number;
}

export function shownRows(wheelLen: number, filtered: boolean, highlighted: readonly number[]): ShownRows {
  if (!filtered) {
    return {
      filtered,
      count: wheelLen,
      positionOf: (r) => (r >= 1 && r <= wheelLen ? r - 1 : -1),
      rowAt: (p) => p + 1,
    };
  }
  const places = new Map<number, number>();
  highlighted.forEach((r, i) => places.set(r, i));
  return {
    filtered,
    count: highlighted.length,
    positionOf: (r) => places.get(r) ?? -1,
    rowAt: (p) => highlighted[p],
  };
}

/** The first highlighted row after r, else the first one; null for an empty list. */
export function firstAfter(list: readonly number[], r: number): number | null {
  if (list.length === 0) return null;
  return list.find((x) => x > r) ?? list[0];
}
