// Where a context menu and its submenu panel go so they stay inside the window.

/** Kept free between a menu or panel and the window's edges. */
export const EDGE = 8;

export interface Size {
  width: number;
  height: number;
}

/** The menu's top-left corner for a pointer at (x, y). */
export function menuPosition(x: number, y: number, menu: Size, win: Size): { left: number; top: number } {
  return {
    left: Math.min(x, win.width - menu.width - EDGE),
    top: Math.min(y, win.height - menu.height - EDGE),
  };
}

/** Submenu panels open this far from the menu. */
export const SUB_GAP = 3;
/** And this far above their item's top. */
export const SUB_RAISE = 10;
export const SUB_WIDTH = 212;

export interface SubPlacementInput {
  /** Window coordinates of the menu box and of the item that holds the panel. */
  menu: { left: number; right: number };
  item: { left: number; top: number };
  /** The panel's own height, unconstrained. */
  height: number;
  win: Size;
}

export interface SubPlacement {
  /** Offsets from the item's top-left corner. */
  left: number;
  top: number;
  /** Set when the panel must scroll. */
  maxHeight: number | null;
}

export function subPanelPlacement({ menu, item, height, win }: SubPlacementInput): SubPlacement {
  const room = win.height - 2 * EDGE;
  const drawn = Math.min(height, room);
  const overflow = item.top - SUB_RAISE + drawn - (win.height - EDGE);
  const top = overflow > 0 ? -SUB_RAISE - overflow : -SUB_RAISE;
  const rightSide = menu.right + SUB_GAP;
  const left =
    rightSide + SUB_WIDTH > win.width - EDGE ? menu.left - SUB_GAP - SUB_WIDTH - item.left : rightSide - item.left;
  return { left, top, maxHeight: height > room ? room : null };
}
