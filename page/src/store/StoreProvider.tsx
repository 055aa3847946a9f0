// The store provider: the reducer, and the work with the host behind it.
import { useCallback, useEffect, useMemo, useReducer, useRef, type ReactNode } from 'react';
import { api, errorText, inShell } from '../host';
import { startPollLoop, restoreSession } from './poll';
import { StoreContext, type StoreContextValue } from './context';
import { storeReducer } from './reducer';
import { readSavedSession, sessionToSave, writeSavedSession } from './session';
import { initialState } from './state';

export const NOTICE_MS = 8000;

export function StoreProvider({ children }: { children: ReactNode }) {
  const [s, d] = useReducer(storeReducer, undefined, () => initialState(readSavedSession()));
  const running = useRef(false);

  const atualizar = useCallback(async () => {
    if (!inShell()) return;
    const snap = await api.snapshot();
    running.current = snap.running;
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
