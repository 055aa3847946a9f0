// The page's work for one snapshot, from the start of the store's render to
// the end of the commit it caused, as a User Timing measure "zelmor:snapshot"
// (script and DOM work, no painting, and not the wait for React to start).
// An answer that changed nothing is not dispatched and measures nothing. The
// entry is cleared at once, so nothing piles up in the timeline; a
// PerformanceObserver (the idle-cost benchmark) still receives each one.
import { useLayoutEffect } from 'react';

export const SNAPSHOT_MEASURE = 'zelmor:snapshot';

/** Called in the store provider's render, with the snapshot it renders. */
export function useSnapshotTiming(snap: unknown): void {
  // the render's own start time is the measurement; it feeds nothing rendered
  // eslint-disable-next-line react-hooks/purity
  const start = performance.now();
  // The provider's layout effect runs after those of every screen below it,
  // so the measure covers the whole commit; it runs only for a new snapshot.
  useLayoutEffect(() => {
    if (snap === null) return;
    try {
      performance.measure(SNAPSHOT_MEASURE, { start });
      performance.clearMeasures(SNAPSHOT_MEASURE);
    } catch {
      // a timeline without User Timing: nothing to report
    }
    // keyed by the snapshot alone: a render that brought no new one measures nothing
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [snap]);
}
