// The session kept in the web view's local storage under "zelmor.v2".
import type { SavedSession, StoreState } from './state';

export const SESSION_KEY = 'zelmor.v2';

type StorageLike = Pick<Storage, 'getItem' | 'setItem'>;

function defaultStorage(): StorageLike | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

/** The saved session; missing, unreadable or not an object reads as {}. */
export function readSavedSession(storage: StorageLike | null = defaultStorage()): SavedSession {
  try {
    const text = storage?.getItem(SESSION_KEY);
    if (!text) return {};
    const value: unknown = JSON.parse(text);
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as SavedSession) : {};
  } catch {
    return {};
  }
}

/** The record to save, in its key order; null before the first snapshot. */
export function sessionToSave(s: StoreState): SavedSession | null {
  if (!s.snap) return null;
  // Written field by field, so that the saved text follows the record's own
  // order, not the order in which an answer's keys happened to arrive.
  const { v, k, t, m } = s.snap.params;
  const { auto_stop, time_limit_secs, warn_clear, seed } = s.snap.options;
  return {
    params: { v, k, t, m },
    options: { auto_stop, time_limit_secs, warn_clear, seed },
    tema: s.tema,
    recentes: s.recentes,
    pastaExport: s.pastaExport,
    painel: s.painel,
    historico: s.historico,
  };
}

/** Writes the session text; a storage that refuses it is ignored. */
export function writeSavedSession(text: string, storage: StorageLike | null = defaultStorage()): void {
  try {
    storage?.setItem(SESSION_KEY, text);
  } catch {
    // a full or disabled storage must not stop the page
  }
}
