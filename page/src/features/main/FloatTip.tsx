// A floating tip placed against its line in window coordinates, so the
// clipping of the column that holds the line (which keeps the panels inside
// the window's height) cannot cut it, and kept whole inside the window.
import { useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { menuPosition } from '../../ui/menuPlacement';

/** The tip's corner from the top-left of its line. */
const RIGHT = 40;
const BELOW = 30;

export function FloatTip({ line, children }: { line: RefObject<HTMLElement | null>; children: ReactNode }) {
  const tip = useRef<HTMLDivElement>(null);
  const [pos, setPos] = useState<{ left: number; top: number } | null>(null);
  useLayoutEffect(() => {
    const anchor = line.current?.getBoundingClientRect();
    const box = tip.current?.getBoundingClientRect();
    if (!anchor || !box) return;
    setPos(
      menuPosition(anchor.left + RIGHT, anchor.top + BELOW, box, {
        width: window.innerWidth,
        height: window.innerHeight,
      }),
    );
  }, [line]);
  return (
    <div ref={tip} className="floattip" role="tooltip" style={pos ?? { visibility: 'hidden' }}>
      {children}
    </div>
  );
}
