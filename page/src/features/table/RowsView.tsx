// The scrolling rows: only the drawn range exists in the document, each row
// placed at its offset in a box as high as all rows. The row elements are a
// fixed set reused as the range moves (a row that scrolls out lends its
// element to the one that scrolls in), so a scroll step creates nothing and
// re-renders only the rows that changed. A step longer than the overscan
// (a fling, a page key, a jump to a row) draws only the visible rows.
import { useCallback, useEffect, useImperativeHandle, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type CSSProperties, type KeyboardEvent, type MouseEvent, type Ref } from 'react';
import { flushSync } from 'react-dom';
import { FreqRow } from './FreqDisplay';
import { ROW_H, chipPlacement, gridMarks, type TableGeometry } from './geometry';
import { HighlightTicks } from './HighlightTicks';
import { DEFAULT_AREA_H, FREQ_ROW_H, HEAD_H, PAGE_SIZE, bodyHeight, cachedPage, centreTop, drawnRange, ensureTop, LEAN_STEP, slotCount, slotPositions, visibleHeight, visibleRange, wholeRows } from './paging';
import { TableHead } from './TableHead';
import { TableRow, type RowLook } from './TableRow';
import { ChipProbe, useChipSheet } from './useChipSheet';
import type { RowPages } from './useTableQueries';

export interface RowsViewHandle {
  /** Scrolls position p to the middle. */
  centralizar(p: number): void;
  /** Scrolls the least needed to show position p. */
  garantir(p: number): void;
  focar(): void;
  /** How many whole rows fit. */
  linhasVisiveis(): number;
}

export interface RowsViewProps {
  total: number;
  pages: RowPages;
  v: number;
  k: number;
  lay: TableGeometry;
  q: number | null;
  sorteadas: ReadonlySet<number>;
  maiorAcerto: number | null;
  cursor: number;
  sel: ReadonlySet<number>;
  mostrarOrd: boolean;
  freq: readonly number[];
  /** Highlighted rows to tick, with the wheel length, or null for no ticks. */
  marcas: { rows: readonly number[]; wheelLen: number } | null;
  onPick(pos: number, e: MouseEvent): void;
  onFreq(d: number): void;
  onKeyDown(e: KeyboardEvent): void;
  onContextMenu(pos: number | null, e: MouseEvent): void;
  ref?: Ref<RowsViewHandle>;
}

function useAreaHeight(area: React.RefObject<HTMLDivElement | null>) {
  const [h, setH] = useState(DEFAULT_AREA_H);
  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    const ro = new ResizeObserver(() => setH(el.clientHeight));
    ro.observe(el);
    return () => ro.disconnect();
  }, [area]);
  return h;
}

/** What the rows view last drew: the scroll position, whether only its visible rows, and each element's position. */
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

export function RowsView(props: RowsViewProps) {
  const { ref, total, pages, v, k, lay, q, sorteadas, maiorAcerto, cursor, sel, mostrarOrd, freq, marcas } = props;
  const { onPick, onFreq, onKeyDown, onContextMenu } = props;
  const area = useRef<HTMLDivElement>(null);
  const areaH = useAreaHeight(area);
  const [drawn, setDrawn] = useState<Drawn>({ top: 0, lean: false, pos: null });
  const slots = slotCount(areaH);
  const range = drawn.lean ? visibleRange(drawn.top, areaH, total) : drawnRange(drawn.top, areaH, total);
  const { first, end } = range;
  const positions = drawn.pos?.length === slots ? drawn.pos : slotPositions(null, range, slots);
  const visible = visibleHeight(areaH, lay.isGrid);

  useImperativeHandle(
    ref,
    () => ({
      centralizar: (p) => {
        if (area.current && p >= 0) area.current.scrollTop = centreTop(p, visible);
      },
      garantir: (p) => {
        const el = area.current;
        if (el && p >= 0) el.scrollTop = ensureTop(p, el.scrollTop, visible);
      },
      focar: () => area.current?.focus({ preventScroll: true }),
      linhasVisiveis: () => wholeRows(visible),
    }),
    [visible],
  );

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
  const onScroll = useCallback(() => {
    const top = area.current?.scrollTop ?? 0;
    flushSync(() => setDrawn((old) => nextDrawn(old, top, size.current.areaH, size.current.total)));
  }, []);
  useEffect(() => {
    if (!drawn.lean) return;
    const t = setTimeout(() => setDrawn((d) => (d.lean ? { top: d.top, lean: false, pos: null } : d)), SETTLE_MS);
    return () => clearTimeout(t);
  }, [drawn]);

  const chips = useMemo(() => chipPlacement(lay, v, k), [lay, v, k]);
  const { sheet, probe } = useChipSheet(lay, v, chips.left);
  const look: RowLook = useMemo(
    () => ({ lay, v, k, q, sorteadas, maiorAcerto, mostrarOrd, chipLeft: chips.left, numsW: chips.width, sheet }),
    [lay, v, k, q, sorteadas, maiorAcerto, mostrarOrd, chips, sheet],
  );
  // the same object while the geometry stays, so a scroll step leaves the area's style alone
  const style = useMemo(() => {
    const marks = gridMarks(lay, v);
    return {
      '--cols': lay.cols,
      '--nums-w': `${chips.width}px`,
      '--pitch': `${marks.pitch}px`,
      '--cell-w': `${lay.cellW}px`,
      '--seps': marks.seps.map((x) => `linear-gradient(var(--color-divider), var(--color-divider)) ${x}px 0 / 1px 100% no-repeat`).concat('none').join(', '),
      '--gap': `${lay.gap}px`,
      '--chip-w': `${lay.chipW}px`,
      '--chip-h': `${lay.chipH}px`,
      '--fs': `${lay.fs}px`,
      '--head-fs': `${lay.headFs}px`,
    } as CSSProperties;
  }, [lay, v, chips]);

  const lines = [];
  for (let slot = 0; slot < slots; slot++) {
    const p = positions[slot];
    if (p >= total) continue;
    const page = cachedPage(cache, pages.key, p);
    const at = p % PAGE_SIZE;
    const r = page ? page.index[at] : -1;
    lines.push(<TableRow key={slot} pos={p} page={page} at={at} look={look} selected={page !== undefined && sel.has(r)} isCursor={page !== undefined && r === cursor} />);
  }

  // the rows' mouse, found by their position
  const rowAt = (e: MouseEvent) => {
    const row = (e.target as Element).closest('.trow');
    return row instanceof HTMLElement && e.currentTarget.contains(row) ? Number(row.dataset.pos) : null;
  };
  const onMouseDown = (e: MouseEvent) => {
    const p = e.button === 0 ? rowAt(e) : null;
    if (p !== null) onPick(p, e);
  };

  return (
    <div className="rows-wrap">
      <div
        ref={area}
        className="rows-area"
        style={style}
        tabIndex={0}
        data-menu-proprio=""
        onScroll={onScroll}
        onKeyDown={onKeyDown}
        onMouseDown={onMouseDown}
        onContextMenu={(e) => onContextMenu(rowAt(e), e)}
      >
        <div className={lay.isGrid ? 'rows-inner grid' : 'rows-inner seq'}>
          <TableHead lay={lay} v={v} k={k} draw={sorteadas.size > 0} />
          <div className="rows-body" style={{ height: bodyHeight(total) }}>
            {lines}
          </div>
          {lay.isGrid && <FreqRow freq={freq} q={q} onFreq={onFreq} v={v} lay={lay} />}
        </div>
        <ChipProbe ref={probe} />
      </div>
      {marcas && (
        <HighlightTicks rows={marcas.rows} wheelLen={marcas.wheelLen} top={HEAD_H} bottom={lay.isGrid ? FREQ_ROW_H : 0} />
      )}
    </div>
  );
}
