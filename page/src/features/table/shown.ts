// The rows the view shows: every row of the wheel, or, when filtered, the
// highlighted ones in wheel order. Maps row numbers (1-based, in the wheel)
// to view positions (0-based) and back without asking the host.

/**
 * Row numbers in ascending (wheel) order: the highlighted-row list, read
 * from the host's answer into a typed array (tens of thousands of rows on a
 * large wheel), searched by halving instead of through a map or a scan.
 */
export type RowList = ArrayLike<number>;

/** The first place in `list` whose row is above `r`. */
function placeAbove(list: RowList, r: number): number {
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (list[mid] <= r) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/** The place of row r in `list`, -1 when it is not there. */
export function placeOf(list: RowList, r: number): number {
  const at = placeAbove(list, r) - 1;
  return at >= 0 && list[at] === r ? at : -1;
}

export interface ShownRows {
  filtered: boolean;
  count: number;
  /** The view position of row r, -1 when it is not shown. */
  positionOf(r: number): number;
  /** The row number at view position p. */
  rowAt(p: number): number;
}

export function shownRows(wheelLen: number, filtered: boolean, highlighted: RowList): ShownRows {
  if (!filtered) {
    return {
      filtered,
      count: wheelLen,
      positionOf: (r) => (r >= 1 && r <= wheelLen ? r - 1 : -1),
      rowAt: (p) => p + 1,
    };
  }
  return {
    filtered,
    count: highlighted.length,
    positionOf: (r) => placeOf(highlighted, r),
    rowAt: (p) => highlighted[p],
  };
}

/** The first highlighted row after r, else the first one; null for an empty list. */
export function firstAfter(list: RowList, r: number): number | null {
  if (list.length === 0) return null;
  const at = placeAbove(list, r);
  return at < list.length ? list[at] : list[0];
}
