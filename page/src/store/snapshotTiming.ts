// The page's work for one snapshot, from the answer's arrival to the end of
// the commit it caused, as a User Timing measure "zelmor:snapshot" (script
// and DOM work, no painting). An answer that changed nothing is not
// dispatched and measures nothing. The entry is cleared at once, so nothing
// piles up in the timeline; a PerformanceObserver (the idle-cost benchmark)
// still receives each one.
import { useCallback, useLayoutEffect, useRef } from 'react';

export const SNAPSHOT_MEASURE = 'zelmor:snapshot';

/** Returns the function that notes an arrival; the measure ends when `snap` is committed. */
export function useSnapshotTiming(snap: unknown): () => void {
  const arrived = useRef<number | null>(null);
  // The provider's layout effect runs after those of every screen below it,
  // so the measure covers the whole commit.
  useLayoutEffect(() => {
    const start = arrived.current;
    if (start === null) return;
    arrived.current = null;
    try {
      performance.measure(SNAPSHOT_MEASURE, { start });
      performance.clearMeasures(SNAPSHOT_MEASURE);
    } catch {
      // a timeline without User Timing: nothing to report
    }
  }, [snap]);
  return useCallback(() => {
    arrived.current = performance.now();
  }, []);
}
