// A tick at the right edge of the rows for every highlighted row, at its place
// in the whole wheel. Ticks that fall on one pixel line are drawn once, so a
// number held by half of 50,000 games costs at most one path segment per pixel.
import { memo, useLayoutEffect, useRef, useState } from 'react';
import type { RowList } from './shown';

export function tickLines(rows: RowList, wheelLen: number, height: number): number[] {
  // the rows are in ascending order, so ticks on one line follow each other
  const lines: number[] = [];
  for (let i = 0; i < rows.length; i++) {
    const y = Math.floor(((rows[i] - 1) / wheelLen) * height);
    if (y !== lines[lines.length - 1]) lines.push(y);
  }
  return lines;
}

interface Props {
  rows: RowList;
  wheelLen: number;
  /** Where the strip starts below the area's top and ends above its bottom. */
  top: number;
  bottom: number;
}

export const HighlightTicks = memo(function HighlightTicks({ rows, wheelLen, top, bottom }: Props) {
  const ref = useRef<HTMLDivElement>(null);
  const [height, setHeight] = useState(0);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const ro = new ResizeObserver(() => setHeight(el.clientHeight));
    ro.observe(el);
    return () => ro.disconnect();
  }, []);
  const d =
    height > 0
      ? tickLines(rows, wheelLen, height)
          .map((y) => `M0 ${y + 0.5}h6`)
          .join('')
      : '';
  return (
    <div ref={ref} className="hticks" style={{ top, bottom }} aria-hidden="true">
      <svg width="6" height={height}>
        <path d={d} />
      </svg>
    </div>
  );
});
