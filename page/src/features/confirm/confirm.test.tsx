// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../host';
import * as host from '../../host';
import { running, snapshot } from '../../test/fixtures';
import { storeHandle, TestStore } from '../../test/storeHarness';
import type { StoreState } from '../../store';
import { DialogStack } from '../dialogs/DialogStack';
import { patient } from '../../test/waits';

vi.mock('../../host', async (orig) => {
  const real = await orig<typeof import('../../host')>();
  return {
    ...real,
    closeWindow: vi.fn(),
    api: { ...real.api, clear: vi.fn(), shutdownAndExit: vi.fn() },
  };
});

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

const store = storeHandle();
const show = (start: Partial<StoreState>, exec?: <T>(fn: () => Promise<T>) => Promise<T | undefined>) =>
  render(
    <TestStore start={start} handle={store} exec={exec}>
      <DialogStack />
    </TestStore>,
  );
const dialogs = () => screen.queryAllByRole('dialog').map((d) => d.getAttribute('aria-label'));
const esc = () => fireEvent.keyDown(document.body, { key: 'Escape' });

describe('stopping dialog', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('is invisible for 300 ms, cannot be closed, and goes with the first idle snapshot', () => {
    show({ snap: running({ phase: 'Validando' }), dialogos: ['teclas', 'parando'] });
    // on the stack, so the keys list below is already inactive and out of the focus order
    expect(dialogs()).toEqual(['Teclas (F1)']);
    expect(document.querySelector('.dlg-backdrop')!.hasAttribute('inert')).toBe(true);
    esc();
    expect(store.state().dialogos).toEqual(['teclas', 'parando']);
    act(() => vi.advanceTimersByTime(299));
    expect(dialogs()).toEqual(['Teclas (F1)']);
    act(() => vi.advanceTimersByTime(1));
    expect(dialogs()).toEqual(['Teclas (F1)', 'Parar (F5)']);
    expect(screen.getByText('Conferindo o melhor fechamento contra todas as formações.')).toBeTruthy();
    expect(screen.getByRole('dialog', { name: 'Parar (F5)' }).querySelector('.dlg-close')).toBeNull();
    esc();
    fireEvent.mouseDown(document.querySelectorAll('.dlg-backdrop')[1]);
    expect(store.state().dialogos).toEqual(['teclas', 'parando']);
    act(() => store.d({ type: 'snap', snap: snapshot({ phase: 'Interrompido', wheel_len: 30 }) }));
    expect(store.state().dialogos).toEqual(['teclas']);
    expect(document.querySelector('.dlg-backdrop')!.hasAttribute('inert')).toBe(false);
  });

  it('removes itself at once when no run is active', () => {
    show({ snap: snapshot(), dialogos: ['parando'] });
    expect(store.state().dialogos).toEqual([]);
  });
});

describe('clear dialog', () => {
  it('asks with the counts, clears on Sim through exec and closes even after a refusal', async () => {
    vi.mocked(api.clear).mockRejectedValue('Ação indisponível agora.');
    const ran: string[] = [];
    const exec = async <T,>(fn: () => Promise<T>) => {
      ran.push('exec');
      return fn().catch(() => undefined);
    };
    show({ snap: snapshot({ wheel_len: 120, marked_len: 0 }), dialogos: ['limpar'] }, exec);
    expect(screen.getByText('120 jogos serão descartados.')).toBeTruthy();
    expect(document.activeElement?.textContent).toBe('Sim');
    fireEvent.click(screen.getByText('Sim'));
    await vi.waitFor(() => expect(store.state().dialogos).toEqual([]), patient);
    expect(ran).toEqual(['exec']);
    expect(api.clear).toHaveBeenCalledTimes(1);
  });

  it('Não closes without clearing', () => {
    show({ snap: snapshot({ wheel_len: 5 }), dialogos: ['limpar'] });
    fireEvent.click(screen.getByText('Não'));
    expect(store.state().dialogos).toEqual([]);
    expect(api.clear).not.toHaveBeenCalled();
  });
});

describe('exit dialogs', () => {
  it('asks, Cancelar and Escape go back, Parar e sair leaves only the exiting dialog', () => {
    vi.mocked(api.shutdownAndExit).mockReturnValue(new Promise(() => {}));
    show({ snap: running({ best: 45, exported: false }), dialogos: ['sair'] });
    expect(screen.getByText('Parar o motor e sair? O melhor fechamento (45 jogos) não foi exportado.')).toBeTruthy();
    expect(document.activeElement?.textContent).toBe('Cancelar');
    esc();
    expect(store.state().dialogos).toEqual([]);
    act(() => store.d({ type: 'abrir', dialogo: 'sair' }));
    fireEvent.click(screen.getByText('Cancelar'));
    expect(store.state().dialogos).toEqual([]);
    act(() => store.d({ type: 'abrir', dialogo: 'sair' }));
    fireEvent.click(screen.getByText('Parar e sair'));
    expect(store.state().dialogos).toEqual(['saindo']);
    expect(api.shutdownAndExit).toHaveBeenCalledTimes(1);
    expect(screen.queryByTitle('Fechar (Esc)')).toBeNull();
    esc();
    expect(store.state().dialogos).toEqual(['saindo']);
    expect(host.closeWindow).not.toHaveBeenCalled();
  });

  it('closes the window itself when the host cannot shut down', async () => {
    vi.mocked(api.shutdownAndExit).mockRejectedValue('falhou');
    show({ snap: running(), dialogos: ['saindo'] });
    await vi.waitFor(() => expect(host.closeWindow).toHaveBeenCalledTimes(1), patient);
  });
});
