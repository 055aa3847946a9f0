// The store context record every screen reads through useStore.
import { createContext, useContext, type Dispatch } from 'react';
import type { Action, StoreState } from './state';

export interface StoreContextValue {
  s: StoreState;
  d: Dispatch<Action>;
  /** Fetches a snapshot now (inside the shell). */
  atualizar(): Promise<void>;
  /** Runs a state-changing action: its error becomes a notice, then snapshot and samples are refreshed. */
  exec<T>(fn: () => Promise<T>): Promise<T | undefined>;
}

export const StoreContext = createContext<StoreContextValue | null>(null);

export function useStore(): StoreContextValue {
  const ctx = useContext(StoreContext);
  if (!ctx) throw new Error('useStore fora do StoreProvider');
  return ctx;
}
