import { describe, expect, it } from 'vitest';
import { menuPosition, subPanelPlacement } from './menuPlacement';

const win = { width: 1000, height: 700 };

describe('menuPosition', () => {
  const menu = { width: 210, height: 300 };
  it.each([
    ['room on both sides: at the pointer', 100, 120, 100, 120],
    ['bottom-right corner: 8 px inside both edges', 999, 699, 782, 392],
    ['right edge only', 900, 50, 782, 50],
    ['bottom edge only', 40, 600, 40, 392],
    ['exactly fitting stays', 782, 392, 782, 392],
  ])('%s', (_n, x, y, left, top) => {
    expect(menuPosition(x, y, menu, win)).toEqual({ left, top });
  });
});

describe('subPanelPlacement', () => {
  const menu = { left: 300, right: 548 };
  const at = (itemTop: number, height: number, menuBox = menu) =>
    subPanelPlacement({ menu: menuBox, item: { left: menuBox.left + 5, top: itemTop }, height, win });

  it('opens 3 px right of the menu and 10 px above its item', () => {
    expect(at(100, 200)).toEqual({ left: 248 - 5 + 3, top: -10, maxHeight: null });
  });

  it('moves up by what would pass the window bottom less 8 px', () => {
    // top 590 + 200 = 790, limit 692: 98 over
    expect(at(600, 200).top).toBe(-10 - 98);
    // touching the limit exactly is no overflow
    expect(at(502, 200).top).toBe(-10);
  });

  it('caps a panel taller than the window, scrolling, and lifts it to fit', () => {
    const p = at(300, 2000);
    expect(p.maxHeight).toBe(684);
    // top 290 + 684 = 974, limit 692
    expect(p.top).toBe(-10 - 282);
  });

  it('opens on the left when its right edge would pass the window less 8 px', () => {
    const right = { left: 560, right: 778 };
    // 778 + 3 + 212 = 993 > 992
    expect(at(100, 100, right).left).toBe(560 - 3 - 212 - 565);
    const fits = { left: 559, right: 777 };
    expect(at(100, 100, fits).left).toBe(777 + 3 - 564);
  });
});
