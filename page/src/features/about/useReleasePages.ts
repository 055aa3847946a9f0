// The version history of the about dialog: page 0 when it opens, the next
// page on each request, appended in page order. A failure leaves the list as
// it was; answers after the dialog closed are dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchReleases, type ReleaseEntry } from '../updates/releases';

export interface ReleasePages {
  items: ReleaseEntry[];
  /** The first page has arrived. */
  loaded: boolean;
  /** The last answer said another, older page exists. */
  hasMore: boolean;
  /** A page failed to load. */
  failed: boolean;
}

const NOTHING: ReleasePages = { items: [], loaded: false, hasMore: false, failed: false };

export function useReleasePages(): { pages: ReleasePages; loadMore(): void } {
  const [pages, setPages] = useState<ReleasePages>(NOTHING);
  const next = useRef(0);
  const loading = useRef(false);
  const alive = useRef<AbortController | null>(null);

  const load = useCallback(() => {
    const ctl = alive.current;
    if (!ctl || loading.current) return;
    loading.current = true;
    const n = next.current;
    fetchReleases(n, ctl.signal).then(
      (page) => {
        if (ctl.signal.aborted) return;
        loading.current = false;
        next.current = n + 1;
        setPages((p) => ({ items: [...p.items, ...page.items], loaded: true, hasMore: page.has_more, failed: false }));
      },
      () => {
        if (ctl.signal.aborted) return;
        loading.current = false;
        setPages((p) => ({ ...p, failed: true }));
      },
    );
  }, []);

  useEffect(() => {
    const ctl = new AbortController();
    alive.current = ctl;
    load();
    return () => {
      ctl.abort();
      alive.current = null;
      loading.current = false;
      next.current = 0;
    };
  }, [load]);

  return { pages, loadMore: load };
}
