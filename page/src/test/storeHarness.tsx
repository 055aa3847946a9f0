// A store for component tests: the real reducer, a test-given exec, and a
// handle to dispatch from outside React.
import { useEffect, useReducer, type ReactNode } from 'react';
import { initialState, storeReducer, type Action, type StoreContextValue, type StoreState } from '../store';
import { StoreContext } from '../store/context';

export interface StoreHandle {
  d(a: Action): void;
  state(): StoreState;
}

export function storeHandle(): StoreHandle & { bind(d: (a: Action) => void, s: StoreState): void } {
  let dispatch: (a: Action) => void = () => {};
  let current: StoreState = initialState();
  return {
    d: (a) => dispatch(a),
    state: () => current,
    bind: (d, s) => {
      dispatch = d;
      current = s;
    },
  };
}

export function TestStore({
  start,
  handle,
  exec = (fn) => fn(),
  children,
}: {
  start: Partial<StoreState>;
  handle?: ReturnType<typeof storeHandle>;
  exec?: <T>(fn: () => Promise<T>) => Promise<T | undefined>;
  children: ReactNode;
}) {
  const [s, d] = useReducer(storeReducer, undefined, () => ({ ...initialState(), ...start }));
  useEffect(() => {
    handle?.bind(d, s);
  });
  const value: StoreContextValue = { s, d, atualizar: async () => {}, exec };
  return <StoreContext.Provider value={value}>{children}</StoreContext.Provider>;
}
