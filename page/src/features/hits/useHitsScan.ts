import { useEffect, useState } from 'react';
import { api } from '../../host';
import type { HitsProgress, HitsResult } from '../../host/types';
import { startScan } from './hitsScan';

export interface HitsScanState {
  progress: HitsProgress;
  result: HitsResult | null;
  error: string;
}

/** The scan of the dialog's life: started on mount, cancelled on unmount. */
export function useHitsScan(): HitsScanState {
  const [state, setState] = useState<HitsScanState>({ progress: null, result: null, error: '' });
  useEffect(
    () =>
      startScan(api, {
        progress: (progress) => setState((s) => ({ ...s, progress })),
        result: (result) => setState((s) => ({ ...s, result })),
        error: (error) => setState((s) => ({ ...s, error })),
      }),
    [],
  );
  return state;
}
