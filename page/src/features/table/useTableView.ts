// What the table shows: the highlighted number, the filter, the draw and
// the rows, pages and frequencies they lead to.
import { useMemo, useState } from 'react';
import { formatInt, twoDigits } from '../../format/formats';
import type { Snapshot } from '../../host/types';
import { drawList } from './drawField';
import { effectiveLayout, tableGeometry, type LayoutMode } from './geometry';
import { baseKey, requestKey, tableQuery } from './paging';
import { shownRows } from './shown';
import { useAutoLayout, useDrawCheck, useFrequency, useHighlightedRows, useRowPages } from './useTableQueries';

/** `width` is the measured width of the dialog's content column. */
export function useTableView(snap: Snapshot, width: number) {
  const { v, k, m } = snap.params;
  const wheelLen = snap.wheel_len;
  const base = baseKey(snap);
  // ordinals run from 1 to C(v,k), and the table's digits are all one width
  const widestOrdinal = `#${formatInt(snap.preview.full_wheel)}`;

  const [mode, setMode] = useState<LayoutMode>('auto');
  const auto = useAutoLayout(v, width);
  const effective = effectiveLayout(mode, auto);
  const lay = useMemo(() => tableGeometry(width, v, k, effective), [width, v, k, effective]);

  const [q, setQ] = useState<number | null>(null);
  const [qText, setQText] = useState('');
  const [filter, setFilter] = useState(false);
  const [drawText, setDrawText] = useState('');

  const drawKey = drawList(drawText, v, m).join(' ');
  const draw = useMemo(() => (drawKey ? drawKey.split(' ').map(Number) : []), [drawKey]);
  const sorteadas = useMemo(() => new Set(draw), [draw]);
  const conf = useDrawCheck(draw, base, wheelLen);

  const { list: hl, known: hlKnown } = useHighlightedRows(base, wheelLen, q);
  const filtered = filter && q !== null;
  const shown = useMemo(() => shownRows(wheelLen, filtered, hl), [wheelLen, filtered, hl]);
  const query = useMemo(() => tableQuery(q, filter, draw), [q, filter, draw]);
  const pages = useRowPages(requestKey(base, query), query);
  const freq = useFrequency(base);
  const marcas = useMemo(
    () => (q !== null && !filtered && wheelLen > 0 ? { rows: hl, wheelLen } : null),
    [q, filtered, wheelLen, hl],
  );

  /** Highlights a number from a chip or the menu (null clears it); the filter goes off. */
  const highlight = (d: number | null) => {
    setQ(d);
    setQText(d === null ? '' : twoDigits(d));
    setFilter(false);
  };
  /** What is typed in the "Dezena" field: its first two digits. */
  const typeHighlight = (text: string) => {
    const t = text.replace(/\D/g, '').slice(0, 2);
    const n = Number(t);
    setQText(t);
    setQ(t !== '' && n >= 1 && n <= v ? n : null);
    setFilter(false);
  };

  return {
    v,
    k,
    m,
    wheelLen,
    base,
    widestOrdinal,
    mode,
    setMode,
    effective,
    lay,
    q,
    qText,
    highlight,
    typeHighlight,
    filter,
    setFilter,
    filtered,
    drawText,
    setDrawText,
    draw,
    sorteadas,
    conf,
    hl,
    hlKnown,
    shown,
    pages,
    freq,
    marcas,
  };
}

export type TableView = ReturnType<typeof useTableView>;
