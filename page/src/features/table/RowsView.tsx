// The scrolling rows: only the drawn range exists in the document, each row
// placed at its offset in a box as high as all rows. The row elements are a
// fixed set reused as the range moves (a row that scrolls out lends its
// element to the one that scrolls in), so a scroll step creates nothing and
// re-renders only the rows that changed. A step longer than the overscan
// (a fling, a page key, a jump to a row) draws only the visible rows. The
// rows themselves follow the scrolling (RowsBody), so a scroll step leaves
// the head, the frequency row and the chip sheet alone. The grid's frequency
// row lies under the scrolling area, not in it, so that none of the area's
// scrollbars and cells ever covers a chip; it follows the rows sideways.
import {
  useImperativeHandle,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent,
  type MouseEvent,
  type Ref,
} from 'react';
import { FreqRow } from './FreqDisplay';
import { chipPlacement, gridMarks, type TableGeometry } from './geometry';
import { HighlightTicks } from './HighlightTicks';
import { DEFAULT_AREA_H, FREQ_ROW_H, HEAD_H, centreTop, ensureTop, visibleHeight, wholeRows } from './paging';
import { RowsBody } from './RowsBody';
import { TableHead } from './TableHead';
import type { RowLook } from './rowSlots';
import type { RowList } from './shown';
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
  /** The longest ordinal text a game of the wheel can have, with its "#". */
  widestOrdinal: string;
  freq: readonly number[];
  /** Highlighted rows to tick, with the wheel length, or null for no ticks. */
  marcas: { rows: RowList; wheelLen: number } | null;
  onPick(pos: number, e: MouseEvent): void;
  onFreq(d: number): void;
  onKeyDown(e: KeyboardEvent): void;
  onContextMenu(pos: number | null, e: MouseEvent): void;
  ref?: Ref<RowsViewHandle>;
}

/** The area's client height, and the width its vertical scrollbar takes (none where scrollbars overlay). */
function useAreaSize(area: React.RefObject<HTMLDivElement | null>) {
  const [size, setSize] = useState({ h: DEFAULT_AREA_H, gutter: 0 });
  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    const ro = new ResizeObserver(() => {
      const next = { h: el.clientHeight, gutter: el.offsetWidth - el.clientWidth };
      setSize((old) => (old.h === next.h && old.gutter === next.gutter ? old : next));
    });
    ro.observe(el);
    return () => ro.disconnect();
  }, [area]);
  return size;
}

export function RowsView(props: RowsViewProps) {
  const {
    ref,
    total,
    pages,
    v,
    k,
    lay,
    q,
    sorteadas,
    maiorAcerto,
    cursor,
    sel,
    mostrarOrd,
    widestOrdinal,
    freq,
    marcas,
  } = props;
  const { onPick, onFreq, onKeyDown, onContextMenu } = props;
  const area = useRef<HTMLDivElement>(null);
  const freqScroll = useRef<HTMLDivElement>(null);
  const size = useAreaSize(area);
  // the figures of the layout count the frequency row in the rows' height
  const areaH = size.h + (lay.isGrid ? FREQ_ROW_H : 0);
  const visible = visibleHeight(areaH, lay.isGrid);
  // the frequency row follows the rows sideways (a wide grid scrolls)
  useLayoutEffect(() => {
    const el = area.current;
    if (!el || !lay.isGrid) return;
    const follow = () => {
      const f = freqScroll.current;
      if (f && f.scrollLeft !== el.scrollLeft) f.scrollLeft = el.scrollLeft;
    };
    follow();
    el.addEventListener('scroll', follow, { passive: true });
    return () => el.removeEventListener('scroll', follow);
  }, [lay.isGrid]);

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
      '--seps': marks.seps
        .map((x) => `linear-gradient(var(--color-divider), var(--color-divider)) ${x}px 0 / 1px 100% no-repeat`)
        .concat('none')
        .join(', '),
      '--gap': `${lay.gap}px`,
      '--chip-w': `${lay.chipW}px`,
      '--chip-h': `${lay.chipH}px`,
      '--fs': `${lay.fs}px`,
      '--head-fs': `${lay.headFs}px`,
      '--gutter': `${size.gutter}px`,
    } as CSSProperties;
  }, [lay, v, chips, size.gutter]);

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
    <div className="rows-wrap" style={style}>
      <div
        ref={area}
        className="rows-area"
        tabIndex={0}
        data-menu-proprio=""
        onKeyDown={onKeyDown}
        onMouseDown={onMouseDown}
        onContextMenu={(e) => onContextMenu(rowAt(e), e)}
      >
        <div className={lay.isGrid ? 'rows-inner grid' : 'rows-inner seq'}>
          <TableHead lay={lay} v={v} k={k} draw={sorteadas.size > 0} widest={mostrarOrd ? widestOrdinal : null} />
          <RowsBody area={area} areaH={areaH} total={total} pages={pages} look={look} cursor={cursor} sel={sel} />
        </div>
        <ChipProbe ref={probe} />
      </div>
      {lay.isGrid && <FreqRow freq={freq} q={q} onFreq={onFreq} v={v} lay={lay} scroller={freqScroll} />}
      {marcas && (
        <HighlightTicks
          rows={marcas.rows}
          wheelLen={marcas.wheelLen}
          top={HEAD_H}
          bottom={lay.isGrid ? FREQ_ROW_H : 0}
        />
      )}
    </div>
  );
}
