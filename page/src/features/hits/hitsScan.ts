// The life of one hits scan as the dialog sees it: started at opening,
// followed every 100 ms, and cancelled at closing whatever state it is in.
import { errorText } from '../../host';
import type { HitsProgress, HitsResult } from '../../host/types';

export const PROGRESS_MS = 100;

export interface ScanDeps {
  hits(): Promise<HitsResult | null>;
  hitsProgress(): Promise<HitsProgress>;
  hitsCancel(): Promise<unknown>;
}

export interface ScanEvents {
  progress(p: [number, number]): void;
  result(r: HitsResult): void;
  error(text: string): void;
}

/** Starts the scan; the returned function ends it (the dialog's closing). */
export function startScan(deps: ScanDeps, on: ScanEvents): () => void {
  let live = true;
  let timer: ReturnType<typeof setInterval> | undefined = setInterval(() => {
    deps
      .hitsProgress()
      .then((p) => {
        // null: no scan registered yet, or none any more
        if (live && timer !== undefined && p) on.progress(p);
      })
      .catch(() => undefined);
  }, PROGRESS_MS);
  const stopTimer = () => {
    clearInterval(timer);
    timer = undefined;
  };
  deps.hits().then(
    (r) => {
      stopTimer();
      if (live && r) on.result(r);
    },
    (e: unknown) => {
      stopTimer();
      if (live) on.error(errorText(e));
    },
  );
  return () => {
    live = false;
    stopTimer();
    // also after a finished scan: the host then has nothing to stop
    void deps.hitsCancel().catch(() => undefined);
  };
}
