// The table's host questions. Each keeps only the answer to its latest
// request: an answer that arrives after its inputs changed is dropped, and a
// failure leaves what was there.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { api } from '../../host';
import type { CheckDraw, TableQuery } from '../../host/types';
import { layoutFromHost, layoutPx, type EffectiveLayout } from './geometry';
import { PAGE_SIZE, PageRequests, addPage, emptyCache, type Range, type RowCache, type RowPage } from './paging';
import { readListInPieces } from './highlightList';
import { readRowIndices, readRowsPage } from './rowsAnswer';
import type { RowList } from './shown';

/** The width of an element, followed as it changes; `initial` until measured. */
export function useElementWidth(initial: number): [number, (el: HTMLElement | null) => void] {
  const [width, setWidth] = useState(initial);
  const [el, setEl] = useState<HTMLElement | null>(null);
  useLayoutEffect(() => {
    if (!el) return;
    // the observer reports the first size too
    const ro = new ResizeObserver(() => setWidth(el.clientWidth));
    ro.observe(el);
    return () => ro.disconnect();
  }, [el]);
  return [width, setEl];
}

/** The host's layout choice for v numbers in a body `width` px wide. */
export function useAutoLayout(v: number, width: number): EffectiveLayout {
  const [auto, setAuto] = useState<EffectiveLayout>('grid');
  useEffect(() => {
    let current = true;
    api
      .layoutFor(v, layoutPx(width, v))
      .then((answer) => current && setAuto(layoutFromHost(answer)))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [v, width]);
  return auto;
}

/** How many games hold each number, reloaded with every new base key. */
export function useFrequency(base: string): number[] {
  const [freq, setFreq] = useState<{ base: string; counts: number[] }>({ base: '', counts: [] });
  useEffect(() => {
    let current = true;
    api
      .frequency()
      .then((counts) => current && setFreq({ base, counts }))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [base]);
  return freq.counts;
}

/** The highlighted-row list as the table shows it. */
export interface HighlightedRows {
  list: RowList;
  /**
   * Whether `list` is the highlighted number's: false while the list of a
   * newly highlighted number is still on its way, when no count is known.
   */
  known: boolean;
}

/**
 * The row numbers of every game holding the highlighted number, in wheel
 * order, read in pieces (highlightList.ts). A new wheel keeps the list until
 * the new one is whole; another number never shows the list of the previous
 * one.
 */
export function useHighlightedRows(base: string, wheelLen: number, highlight: number | null): HighlightedRows {
  const [got, setGot] = useState<{ dezena: number; list: RowList } | null>(null);
  useEffect(() => {
    if (highlight === null || wheelLen <= 0) return;
    let current = true;
    const query = { dezena: highlight, only_highlighted: true, draw: [] };
    readListInPieces(
      (offset, limit) => api.rowsPage(offset, limit, query, readRowIndices),
      wheelLen,
      () => current,
    )
      .then((list) => current && list && setGot({ dezena: highlight, list }))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [base, wheelLen, highlight]);
  if (highlight === null || wheelLen <= 0) return NONE;
  return got?.dezena === highlight ? { list: got.list, known: true } : PENDING;
}
const EMPTY: RowList = new Float64Array(0);
const NONE: HighlightedRows = { list: EMPTY, known: true };
const PENDING: HighlightedRows = { list: EMPTY, known: false };

/** The draw check of the current draw; null without a draw or a wheel. */
export function useDrawCheck(draw: readonly number[], base: string, wheelLen: number): CheckDraw | null {
  const [result, setResult] = useState<CheckDraw | null>(null);
  const drawKey = draw.join(',');
  const wanted = draw.length > 0 && wheelLen > 0;
  useEffect(() => {
    if (!wanted) return;
    let current = true;
    api
      .checkDraw(drawKey.split(',').map(Number))
      .then((r) => current && setResult(r))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [drawKey, base, wheelLen, wanted]);
  return wanted ? result : null;
}

/** The pages of rows answered so far, for the one view that draws them. */
export interface RowPages {
  /** The request key the rows are asked under. */
  key: string;
  onFaixa(range: Range): void;
  /** Calls `onPage` whenever a page of the current key arrives; returns its undo. */
  subscribe(onPage: () => void): () => void;
  cache(): RowCache;
}

/**
 * Holds the answered pages outside React's state, so an arriving page
 * re-renders only the view subscribed to it (and there only the rows it
 * fills), not the dialog that owns the queries.
 */
class PageStore {
  private now: RowCache = emptyCache;
  private readonly listeners = new Set<() => void>();
  readonly subscribe = (onPage: () => void) => {
    this.listeners.add(onPage);
    return () => void this.listeners.delete(onPage);
  };
  readonly cache = () => this.now;
  add(key: string, current: string, page: number, rows: RowPage) {
    const next = addPage(this.now, key, current, page, rows);
    if (next === this.now) return;
    this.now = next;
    for (const f of this.listeners) f();
  }
}

/**
 * The rows of the table in pages of PAGE_SIZE, each page asked once per
 * request key; rows of another key never show.
 */
export function useRowPages(key: string, query: TableQuery): RowPages {
  const [store] = useState(() => new PageStore());
  const asked = useRef(new PageRequests());
  const latest = useRef(key);
  useLayoutEffect(() => {
    latest.current = key;
  });

  const onFaixa = useCallback(
    (range: Range) => {
      for (const p of asked.current.take(key, range)) {
        api
          .rowsPage(p * PAGE_SIZE, PAGE_SIZE, query, readRowsPage)
          .then((answer) => store.add(key, latest.current, p, answer.page))
          .catch(() => undefined);
      }
    },
    [key, query, store],
  );
  return useMemo(() => ({ key, onFaixa, subscribe: store.subscribe, cache: store.cache }), [key, onFaixa, store]);
}
