// The main area's own work per render, from the start of its render to the
// end of its commit, as a User Timing measure "zelmor:main". The entry is
// cleared at once, so nothing piles up in the page's timeline; a
// PerformanceObserver (the frame-time benchmark) still receives each one.
import { useLayoutEffect } from 'react';

export const WORK_MEASURE = 'zelmor:main';

export function useWorkTiming(): void {
  // the render's own start time is the measurement; it feeds nothing rendered
  // eslint-disable-next-line react-hooks/purity
  const start = performance.now();
  useLayoutEffect(() => {
    try {
      performance.measure(WORK_MEASURE, { start });
      performance.clearMeasures(WORK_MEASURE);
    } catch {
      // a timeline without User Timing: nothing to report
    }
  });
}
