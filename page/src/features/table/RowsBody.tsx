// The rows of the rows view: the box as high as all rows and the fixed set
// of row elements in it. It follows the area's scrolling itself, so a scroll
// step re-renders this box and the rows that changed, not the view around
// it (its head, frequency row, chip sheet and handle).
import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore, type RefObject } from 'react';
import { flushSync } from 'react-dom';
import { ROW_H } from './geometry';
import { LEAN_STEP, PAGE_SIZE, bodyHeight, cachedPage, drawnRange, slotCount, slotPositions, visibleRange } from './paging';
import { TableRow, type RowLook } from './TableRow';
import type { RowPages } from './useTableQueries';

/** What the rows last drew: the scroll position, whether only its visible rows, and each element's position. */
interface Drawn {
  top: number;
  lean: boolean;
  pos: readonly number[] | null;
}

/** How long the scrolling pauses before a long step's overscan is drawn. */
const SETTLE_MS = 120;

function nextDrawn(old: Drawn, top: number, areaH: number, total: number): Drawn {
  const from = Math.floor(old.top / ROW_H);
  const to = Math.floor(top / ROW_H);
  if (from === to) return old;
  if (Math.abs(to - from) <= LEAN_STEP) return { top, lean: false, pos: null };
  const slots = slotCount(areaH);
  const before = old.pos ?? slotPositions(null, old.lean ? visibleRange(old.top, areaH, total) : drawnRange(old.top, areaH, total), slots);
  return { top, lean: true, pos: slotPositions(before, visibleRange(top, areaH, total), slots) };
}

interface Props {
  /** The scrolling area the rows lie in. */
  area: RefObject<HTMLDivElement | null>;
  areaH: number;
  total: number;
  pages: RowPages;
  look: RowLook;
  cursor: number;
  sel: ReadonlySet<number>;
}

export function RowsBody({ area, areaH, total, pages, look, cursor, sel }: Props) {
  const [drawn, setDrawn] = useState<Drawn>({ top: 0, lean: false, pos: null });
  const slots = slotCount(areaH);
  const range = drawn.lean ? visibleRange(drawn.top, areaH, total) : drawnRange(drawn.top, areaH, total);
  const { first, end } = range;
  const positions = drawn.pos?.length === slots ? drawn.pos : slotPositions(null, range, slots);

  // Also runs when onFaixa changes, which it does with the request key, so
  // the visible range is asked anew under a new key.
  const { onFaixa } = pages;
  useEffect(() => onFaixa({ first, end }), [first, end, onFaixa]);
  const cache = useSyncExternalStore(pages.subscribe, pages.cache);

  // Re-render only when the first drawn row changes, not at every pixel; and
  // at once, inside the scroll event, so the frame that shows the new scroll
  // position already holds its rows. A long step draws the visible rows
  // alone, and the overscan follows once the scrolling pauses.
  const size = useRef({ areaH, total });
  useLayoutEffect(() => {
    size.current = { areaH, total };
  });
  useEffect(() => {
    const el = area.current;
    if (!el) return;
    const onScroll = () => flushSync(() => setDrawn((old) => nextDrawn(old, el.scrollTop, size.current.areaH, size.current.total)));
    el.addEventListener('scroll', onScroll, { passive: true });
    return () => el.removeEventListener('scroll', onScroll);
  }, [area]);
  useEffect(() => {
    if (!drawn.lean) return;
    const t = setTimeout(() => setDrawn((d) => (d.lean ? { top: d.top, lean: false, pos: null } : d)), SETTLE_MS);
    return () => clearTimeout(t);
  }, [drawn]);

  const lines = [];
  for (let slot = 0; slot < slots; slot++) {
    const p = positions[slot];
    if (p >= total) continue;
    const page = cachedPage(cache, pages.key, p);
    const at = p % PAGE_SIZE;
    const r = page ? page.index[at] : -1;
    lines.push(<TableRow key={slot} pos={p} page={page} at={at} look={look} selected={page !== undefined && sel.has(r)} isCursor={page !== undefined && r === cursor} />);
  }
  return (
    <div className="rows-body" style={{ height: bodyHeight(total) }}>
      {lines}
    </div>
  );
}
