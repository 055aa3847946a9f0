// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useLayoutEffect, useReducer } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Options } from '../../host/types';
import { initialState, storeReducer, type StoreContextValue, type StoreState } from '../../store';
import { StoreContext } from '../../store/context';
import { snapshot } from '../../test/fixtures';
import { OptionsDialog } from './OptionsDialog';

const host = vi.hoisted(() => ({ setOptions: vi.fn(), newSeed: vi.fn() }));
vi.mock('../../host', async (original) => ({
  ...(await original<typeof import('../../host')>()),
  api: host,
}));

let state: StoreState;
function Harness({ options }: { options: Options }) {
  const [s, d] = useReducer(storeReducer, {
    ...initialState(),
    snap: snapshot({ options }),
    dialogos: ['opcoes'],
  });
  // Recorded in the commit that shows it, so a wait on the page never sees an older store.
  useLayoutEffect(() => {
    state = s;
  });
  const exec: StoreContextValue['exec'] = async (fn) => {
    try {
      return await fn();
    } catch {
      return undefined;
    }
  };
  return (
    <StoreContext.Provider value={{ s, d, atualizar: async () => {}, exec }}>
      {s.dialogos.includes('opcoes') && <OptionsDialog />}
    </StoreContext.Provider>
  );
}

const opening: Options = { auto_stop: true, time_limit_secs: 150, warn_clear: true, seed: 59087 };
const open = (options = opening) => render(<Harness options={options} />);
// CSS and text look-ups: role queries walk the accessibility tree and take seconds on a busy machine
const button = (label: string) => screen.getByText(label).closest('button')!;
const click = (label: string) => act(async () => fireEvent.click(button(label)));
const flip = (label: string) => fireEvent.click(document.querySelector(`[role=switch][aria-label="${label}"]`)!);
const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });
const checked = () => [...document.querySelectorAll('[role=radio][aria-checked=true]')].map((b) => b.textContent);

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

describe('options dialog', () => {
  it('opens a limit of 150 s in the free field and 60 s as the preset "1 min"', () => {
    open();
    expect((screen.getByLabelText('Limite livre') as HTMLInputElement).value).toBe('2:30');
    expect(checked()).toEqual(['Sistema']);
    cleanup();
    open({ ...opening, time_limit_secs: 60 });
    expect((screen.getByLabelText('Limite livre') as HTMLInputElement).value).toBe('');
    expect(checked()).toEqual(['Sistema', '1 min']);
  });

  it('sends with OK what the rows hold: a faded limit as it is, a seed without its zeros, the theme to the store', async () => {
    host.setOptions.mockResolvedValue(null);
    open();
    flip('Parada automática');
    expect(document.querySelector('.od-limit')?.classList.contains('off')).toBe(true);
    fireEvent.click(button('Escuro'));
    flip('Avisar antes de limpar');
    type('Semente', '000123x');
    expect((screen.getByLabelText('Semente') as HTMLInputElement).value).toBe('000123');
    await click('OK');
    expect(host.setOptions).toHaveBeenCalledWith({
      auto_stop: false,
      time_limit_secs: 150,
      warn_clear: false,
      seed: 123,
    });
    expect(state.tema).toBe('escuro');
    expect(state.dialogos).toEqual([]);
  });

  it('marks a limit too large to hold exactly, and OK keeps the limit and sends every other change', async () => {
    host.setOptions.mockResolvedValue(null);
    open();
    type('Limite livre', '99999999999999999999');
    expect(screen.getByLabelText('Limite livre').classList.contains('bad-in')).toBe(true);
    flip('Parada automática');
    flip('Avisar antes de limpar');
    type('Semente', '42');
    await click('OK');
    expect(host.setOptions).toHaveBeenCalledWith({
      auto_stop: false,
      time_limit_secs: 150,
      warn_clear: false,
      seed: 42,
    });
  });

  it('sends at least one second, and keeps the opening seed for an empty field', async () => {
    host.setOptions.mockResolvedValue(null);
    open();
    type('Limite livre', '0');
    type('Semente', '');
    await click('OK');
    expect(host.setOptions).toHaveBeenCalledWith({ ...opening, time_limit_secs: 1 });
  });

  it('takes back a drawn seed on Cancel and keeps it on OK', async () => {
    host.newSeed.mockResolvedValue(424242);
    host.setOptions.mockResolvedValue(null);
    open();
    await click('Nova semente');
    expect((screen.getByLabelText('Semente') as HTMLInputElement).value).toBe('424242');
    await click('Cancelar');
    expect(state.dialogos).toEqual([]);
    expect(host.setOptions).toHaveBeenCalledWith(opening);
    cleanup();
    host.setOptions.mockClear();

    open();
    await click('Cancelar');
    expect(host.setOptions).not.toHaveBeenCalled();
    cleanup();

    open();
    await click('Nova semente');
    await click('OK');
    expect(host.setOptions).toHaveBeenCalledWith({ ...opening, seed: 424242 });
  });
});
