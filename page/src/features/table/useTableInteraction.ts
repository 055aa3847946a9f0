// The table's interaction: cursor and selection, going to rows, walking the
// highlighted number, copying, and the keys on the rows and on the window.
import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { api, writeClipboard } from '../../host';
import { useLatest } from '../../ui';
import {
  ascending,
  alone,
  forMenu,
  initialSelection,
  isMoveKey,
  move,
  pick,
  selectAll,
  type Selection,
} from './selection';
import { firstAfter, placeOf } from './shown';
import { copiedFlash, nextWinner } from './texts';
import { ordinalMissingMessage, parseGoTo } from './goTo';
import type { RowsViewHandle } from './RowsView';
import type { TableView } from './useTableView';

const FLASH_MS = 1800;
/** Rows per PageUp/PageDown when the view cannot be measured. */
const PAGE_KEYS_FALLBACK = 10;

/** `rows` is the rows view's handle while it is mounted. */
export function useTableInteraction(view: TableView, active: boolean, rows: RowsViewHandle | null) {
  const [s, setS] = useState<Selection>(initialSelection);
  const [ord, setOrd] = useState(true);
  const [goText, setGoText] = useState('');
  const [goMsg, setGoMsg] = useState('');
  const [flash, setFlash] = useState({ text: '', n: 0 });
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);

  // A move scrolls at the next frame, once the rows it needs are laid out.
  const pendingScroll = useRef<{ row: number; how: 'centre' | 'ensure' } | null>(null);
  const [scrollTick, setScrollTick] = useState(0);
  const goRow = (row: number, how: 'centre' | 'ensure') => {
    pendingScroll.current = { row, how };
    setScrollTick((t) => t + 1);
  };
  const { shown } = view;
  useEffect(() => {
    const target = pendingScroll.current;
    if (!target) return;
    pendingScroll.current = null;
    const id = requestAnimationFrame(() => {
      const p = shown.positionOf(target.row);
      if (target.how === 'centre') rows?.centralizar(p);
      else rows?.garantir(p);
    });
    return () => cancelAnimationFrame(id);
  }, [scrollTick, shown, rows]);

  useEffect(() => {
    if (!flash.text) return;
    const id = setTimeout(() => setFlash({ text: '', n: 0 }), FLASH_MS);
    return () => clearTimeout(id);
  }, [flash]);

  const copy = async (text: Promise<string>, n: number) => {
    try {
      await writeClipboard(await text);
      setFlash((f) => ({ text: copiedFlash(n), n: f.n + 1 }));
    } catch {
      // no flash for a copy that did not happen
    }
  };
  const copySel = () => s.sel.size > 0 && void copy(api.rowsText(ascending(s.sel)), s.sel.size);
  const copyAll = () => view.wheelLen > 0 && void copy(api.exportText('Txt'), view.wheelLen);
  const doSelectAll = () => setS((old) => selectAll(old, shown));
  const toggleOrd = () => setOrd((o) => !o);

  /** A row found by F3, go to or the winners: the selection alone, centred. */
  const goFound = (row: number) => {
    setS(alone(row));
    goRow(row, 'centre');
  };

  const step = (forward: boolean) => {
    const q = view.q;
    if (q === null) return;
    api
      .nextWith(q, s.cursor, forward)
      .then((r) => r !== null && goFound(r))
      .catch(() => undefined);
  };

  const goTo = async () => {
    const target = parseGoTo(goText, view.wheelLen);
    if (target.kind === 'error') return setGoMsg(target.message);
    let row = target.kind === 'row' ? target.row : null;
    if (target.kind === 'ordinal') {
      try {
        row = await api.findOrdinal(target.ordinal);
      } catch {
        return;
      }
      if (row === null) return setGoMsg(ordinalMissingMessage(target.ordinal));
    }
    if (row === null) return;
    if (view.filtered && placeOf(view.hl, row) < 0) view.setFilter(false);
    setGoMsg('');
    goFound(row);
    rows?.focar();
  };

  const toggleFilter = () => {
    if (view.hl.length === 0) return;
    const on = !view.filter;
    view.setFilter(on);
    let cursor = s.cursor;
    if (on && placeOf(view.hl, cursor) < 0) {
      cursor = firstAfter(view.hl, cursor) ?? cursor;
      setS((old) => ({ ...old, cursor }));
    }
    goRow(cursor, 'centre');
    // the switch takes no focus, and a click on it left the rows without theirs
    rows?.focar();
  };

  const goWinners = () => {
    const best = view.conf?.best_rows ?? [];
    const target = nextWinner(best, s.cursor);
    if (target === null) return;
    view.setFilter(false);
    setS({ cursor: target, anchor: target, sel: new Set(best) });
    goRow(target, 'centre');
  };

  const onPick = (pos: number, e: MouseEvent) => {
    e.preventDefault();
    rows?.focar();
    setS((old) => pick(old, shown.rowAt(pos), { shift: e.shiftKey, ctrl: e.ctrlKey || e.metaKey }, shown));
  };

  const onContextMenu = (pos: number | null, e: MouseEvent) => {
    e.preventDefault();
    if (pos !== null) setS((old) => forMenu(old, shown.rowAt(pos)));
    setMenu({ x: e.clientX, y: e.clientY });
  };

  const onKeyDown = (e: KeyboardEvent) => {
    const ctrl = e.ctrlKey || e.metaKey;
    const key = e.key.toLowerCase();
    if (isMoveKey(e.key)) {
      e.preventDefault();
      const page = rows?.linhasVisiveis() ?? PAGE_KEYS_FALLBACK;
      const next = move(s, e.key, e.shiftKey, shown, page);
      if (next) {
        setS(next);
        goRow(next.cursor, 'ensure');
      }
    } else if (ctrl && key === 'a') {
      e.preventDefault();
      doSelectAll();
    } else if (ctrl && key === 'c') {
      e.preventDefault();
      if (e.shiftKey) copyAll();
      else copySel();
    } else if (key === 'o' && !ctrl && !e.altKey) {
      e.preventDefault();
      toggleOrd();
    }
  };

  // F3 and Shift+F3 belong to the table only while it is on top.
  const latest = useLatest({ step });
  useEffect(() => {
    if (!active) return;
    const onKey = (e: globalThis.KeyboardEvent) => {
      if (e.key !== 'F3') return;
      e.preventDefault();
      latest.current.step(!e.shiftKey);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [active, latest]);

  // Each time the table comes back on top the rows take the focus, once the
  // rows view exists; not again when the view only measured itself anew.
  const focused = useRef(false);
  useEffect(() => {
    if (!active) focused.current = false;
    else if (rows && !focused.current) {
      focused.current = true;
      rows.focar();
    }
  }, [active, rows]);

  // Stable identities keep the drawn rows from re-rendering on every change.
  const handlers = useLatest({ onPick, onContextMenu, onKeyDown });
  const [stable] = useState(() => ({
    onPick: (pos: number, e: MouseEvent) => handlers.current.onPick(pos, e),
    onContextMenu: (pos: number | null, e: MouseEvent) => handlers.current.onContextMenu(pos, e),
    onKeyDown: (e: KeyboardEvent) => handlers.current.onKeyDown(e),
  }));

  return {
    s,
    ord,
    toggleOrd,
    flash: flash.text,
    menu,
    closeMenu: () => setMenu(null),
    goText,
    goMsg,
    setGoText: (t: string) => {
      setGoText(t);
      setGoMsg('');
    },
    escapeGoTo: () => {
      setGoText('');
      setGoMsg('');
      rows?.focar();
    },
    goTo,
    step,
    toggleFilter,
    goWinners,
    copySel,
    copyAll,
    doSelectAll,
    ...stable,
  };
}
