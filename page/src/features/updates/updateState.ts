// The page's update state: one record outside the component tree, replaced
// as a whole on every change; components read it through useUpdateState.
import { useSyncExternalStore } from 'react';

export type UpdatePhase = 'parado' | 'procurando' | 'baixando' | 'pronta' | 'instalando' | 'erro';

export interface WhatsNew {
  versao: string;
  notas: string[];
}

export interface UpdateState {
  fase: UpdatePhase;
  /** The offered version. */
  versao: string;
  /** The offered version's note lines. */
  notas: string[];
  /** Download progress, 0..100. */
  pct: number;
  /** The running version ("" until app_version answered). */
  atual: string;
  /** A check has answered at least once. */
  verificado: boolean;
  /** The last error text. */
  erro: string;
  /** The running check is the user's own (its failure is shown). */
  forcada: boolean;
  /** What is new in the running version, to be shown once. */
  novidades: WhatsNew | null;
}

export const INITIAL_UPDATE_STATE: UpdateState = {
  fase: 'parado',
  versao: '',
  notas: [],
  pct: 0,
  atual: '',
  verificado: false,
  erro: '',
  forcada: false,
  novidades: null,
};

let current: UpdateState = INITIAL_UPDATE_STATE;
const readers = new Set<() => void>();

export function getUpdateState(): UpdateState {
  return current;
}

/** Replaces the record by a new one with these fields changed. */
export function setUpdateState(change: Partial<UpdateState>): void {
  current = { ...current, ...change };
  for (const r of readers) r();
}

function subscribe(reader: () => void): () => void {
  readers.add(reader);
  return () => readers.delete(reader);
}

export function useUpdateState(): UpdateState {
  return useSyncExternalStore(subscribe, getUpdateState);
}

/** Back to the initial record (tests). */
export function resetUpdateState(): void {
  current = INITIAL_UPDATE_STATE;
  for (const r of readers) r();
}
