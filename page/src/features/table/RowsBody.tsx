// The rows of the rows view: the box as high as all rows and the fixed set
// of row elements in it. It follows the area's scrolling itself and paints
// its rows at once, inside the scroll event, so the frame that shows a new
// scroll position already holds its rows, and a scroll step renders nothing
// through React: neither the view around the rows (head, frequency row,
// chip sheet) nor the rows, whose elements are written directly (RowSlots).
import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { ROW_H } from './geometry';
import {
  LEAN_STEP,
  PAGE_SIZE,
  bodyHeight,
  cachedPage,
  drawnRange,
  slotCount,
  slotPosition,
  slotPositions,
  visibleRange,
  type Range,
} from './paging';
import { RowSlots, type RowLook } from './rowSlots';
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
  const before =
    old.pos ??
    slotPositions(null, old.lean ? visibleRange(old.top, areaH, total) : drawnRange(old.top, areaH, total), slots);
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

export function RowsBody(props: Props) {
  const { area, total } = props;
  const { subscribe } = props.pages;
  const box = useRef<HTMLDivElement>(null);
  // Read by the scroll handler and the page arrivals between renders: the
  // props of the last render, what is drawn, and the range last asked for.
  const now = useRef(props);
  const drawn = useRef<Drawn>({ top: 0, lean: false, pos: null });
  const asked = useRef<{ range: Range; onFaixa: RowPages['onFaixa'] } | null>(null);
  const [rows] = useState(() => new RowSlots());

  // One function for every cause of a paint, reading only refs, so the
  // handlers that call it never change.
  const [paint] = useState(() => () => {
    const el = box.current;
    if (!el) return;
    const { areaH, total, pages, look, cursor, sel } = now.current;
    const d = drawn.current;
    const slots = slotCount(areaH);
    const range = d.lean ? visibleRange(d.top, areaH, total) : drawnRange(d.top, areaH, total);
    const kept = d.pos?.length === slots ? d.pos : null;
    const cache = pages.cache();
    for (let slot = 0; slot < slots; slot++) {
      const p = kept ? kept[slot] : slotPosition(slot, range.first, slots);
      if (p >= total) {
        rows.clear(slot);
        continue;
      }
      const page = cachedPage(cache, pages.key, p);
      const at = p % PAGE_SIZE;
      const r = page ? page.index[at] : -1;
      rows.paint(el, slot, p, page, at, look, page !== undefined && sel.has(r), page !== undefined && r === cursor);
    }
    rows.clearFrom(slots);
    // A new request key brings a new onFaixa, so the drawn range is asked
    // anew under it.
    const last = asked.current;
    if (!last || last.range.first !== range.first || last.range.end !== range.end || last.onFaixa !== pages.onFaixa) {
      asked.current = { range, onFaixa: pages.onFaixa };
      pages.onFaixa(range);
    }
  });

  // subscribed before the first paint reads the cache, so no page arrives unseen
  useLayoutEffect(() => subscribe(paint), [subscribe, paint]);
  useLayoutEffect(() => {
    now.current = props;
    paint();
  });

  // A step within the drawn row changes nothing; a long step draws the
  // visible rows alone, and the overscan follows once the scrolling pauses.
  useEffect(() => {
    const el = area.current;
    if (!el) return;
    let settle: ReturnType<typeof setTimeout> | undefined;
    const onSettle = () => {
      if (!drawn.current.lean) return;
      drawn.current = { top: drawn.current.top, lean: false, pos: null };
      paint();
    };
    const onScroll = () => {
      const next = nextDrawn(drawn.current, el.scrollTop, now.current.areaH, now.current.total);
      if (next === drawn.current) return;
      drawn.current = next;
      paint();
      clearTimeout(settle);
      if (next.lean) settle = setTimeout(onSettle, SETTLE_MS);
    };
    el.addEventListener('scroll', onScroll, { passive: true });
    return () => {
      el.removeEventListener('scroll', onScroll);
      clearTimeout(settle);
    };
  }, [area, paint]);

  return <div ref={box} className="rows-body" style={{ height: bodyHeight(total) }} />;
}
