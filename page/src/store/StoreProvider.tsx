// The store provider: the reducer, and the work with the host behind it.
import { useCallback, useEffect, useMemo, useReducer, useRef, type ReactNode } from 'react';
import { api, errorText, inShell } from '../host';
import type { Snapshot } from '../host/types';
import { startPollLoop, restoreSession } from './poll';
import { StoreContext, type StoreContextValue } from './context';
import { storeReducer } from './reducer';
import { reuseUnchanged, sameValue } from './sameValue';
import { readSavedSession, sessionToSave, writeSavedSession } from './session';
import { useSnapshotTiming } from './snapshotTiming';
import { initialState } from './state';

export const NOTICE_MS = 8000;

export function StoreProvider({ children }: { children: ReactNode }) {
  const [s, d] = useReducer(storeReducer, undefined, () => initialState(readSavedSession()));
  const running = useRef(false);
  const lastSnap = useRef<Snapshot | null>(null);
  useSnapshotTiming(s.snap);

  const atualizar = useCallback(async () => {
    if (!inShell()) return;
    const answer = await api.snapshot();
    running.current = answer.running;
    // An idle poll brings the same record twice a second: it must not even
    // run the store's render. A run's poll brings new counters with the same
    // parameters, options and flags, kept as the objects the screens hold.
    if (lastSnap.current !== null && sameValue(lastSnap.current, answer)) return;
    const snap = reuseUnchanged(lastSnap.current, answer);
    lastSnap.current = snap;
    d({ type: 'snap', snap, agora: new Date().toISOString() });
  }, []);

  const refreshSamples = useCallback(async () => {
    if (!inShell()) return;
    d({ type: 'samples', samples: await api.samples() });
  }, []);

  const exec = useCallback(
    async <T,>(fn: () => Promise<T>): Promise<T | undefined> => {
      let result: T | undefined;
      try {
        result = await fn();
      } catch (e) {
        d({ type: 'aviso', aviso: { texto: errorText(e), icone: 'erro' } });
      }
      try {
        await atualizar();
        await refreshSamples();
      } catch {
        // the poll loop catches up
      }
      return result;
    },
    [atualizar, refreshSamples],
  );

  useEffect(() => {
    if (!inShell()) return;
    void restoreSession(readSavedSession(), { restaurarSessao: api.restaurarSessao, atualizar, refreshSamples });
    return startPollLoop({ atualizar, refreshSamples, running: () => running.current, now: () => Date.now() });
  }, [atualizar, refreshSamples]);

  useEffect(() => {
    if (!s.aviso) return;
    const timer = setTimeout(() => d({ type: 'aviso', aviso: null }), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [s.aviso]);

  const saved = sessionToSave(s);
  const savedText = saved ? JSON.stringify(saved) : null;
  useEffect(() => {
    if (savedText !== null) writeSavedSession(savedText);
  }, [savedText]);

  const value = useMemo<StoreContextValue>(() => ({ s, d, atualizar, exec }), [s, atualizar, exec]);
  return <StoreContext.Provider value={value}>{children}</StoreContext.Provider>;
}
