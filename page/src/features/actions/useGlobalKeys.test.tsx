// @vitest-environment jsdom
import { cleanup, render, waitFor } from '@testing-library/react';
import { useLayoutEffect, useReducer, type Dispatch } from 'react';
import { afterEach, expect, it } from 'vitest';
import { initialState, storeReducer, type Action, type StoreContextValue, type StoreState } from '../../store';
import { StoreContext } from '../../store/context';
import { snapshot } from '../../test/fixtures';
import { patient } from '../../test/waits';
import { isEnabled } from './actions';
import { useGlobalKeys } from './useGlobalKeys';

let state: StoreState;
let dispatch: Dispatch<Action>;
const exportOn = (on: boolean) => snapshot({ enabled: { ...snapshot().enabled, export: on } });

function Harness() {
  const [s, d] = useReducer(storeReducer, { ...initialState(), snap: exportOn(false) });
  useLayoutEffect(() => {
    state = s;
    dispatch = d;
  });
  const value: StoreContextValue = { s, d, atualizar: async () => {}, exec: async (fn) => fn() };
  return (
    <StoreContext.Provider value={value}>
      <Keys />
      <div data-testid="export" data-on={String(isEnabled('export', s.snap))} />
    </StoreContext.Provider>
  );
}

function Keys() {
  useGlobalKeys();
  return null;
}

const actEnvironment = globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean };

afterEach(() => {
  cleanup();
  actEnvironment.IS_REACT_ACT_ENVIRONMENT = true;
});

it('judges a key pressed right after an update from a host event by the store the page shows', async () => {
  const { getByTestId } = render(<Harness />);
  // As a poll's answer lands: outside any event handler, so React may leave
  // its passive effects for a later task, while the key is handed over at once.
  actEnvironment.IS_REACT_ACT_ENVIRONMENT = false;
  const marker = getByTestId('export');
  const observer = new MutationObserver(() => {
    observer.disconnect();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F2', code: 'F2' }));
  });
  observer.observe(marker, { attributes: true });
  setTimeout(() => dispatch({ type: 'snap', snap: exportOn(true) }));
  await waitFor(() => expect(marker.dataset.on).toBe('true'), patient);
  await waitFor(() => expect(state.dialogos).toEqual(['exportar']), patient);
});
