// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeHandle, TestStore } from '../../test/storeHarness';
import { DialogWindow, useDialogActive } from '../../ui';
import { DialogStack } from './DialogStack';
import type { DialogId, DialogProps } from './ids';

// Two closable dialogs with state of their own, and one that cannot be closed.
vi.mock('./registry', async () => {
  const { useStore } = await import('../../store');
  function Counted({ title, active: given }: { title: string; active: boolean }) {
    const { d } = useStore();
    const [n, setN] = useState(0);
    const active = useDialogActive();
    if (active !== given) throw new Error('the flag and the hook disagree');
    return (
      <DialogWindow title={title} width={400} onClose={() => d({ type: 'fechar' })}>
        <button onClick={() => setN(n + 1)}>{`${title} ${n} ${active ? 'ativo' : 'inativo'}`}</button>
      </DialogWindow>
    );
  }
  return {
    dialogRegistry: {
      tabela: ({ active }: DialogProps) => <Counted title="tabela" active={active} />,
      exportar: ({ active }: DialogProps) => <Counted title="exportar" active={active} />,
      parando: () => <DialogWindow title="parando" width={380} />,
    },
  };
});

const store = storeHandle();
const Harness = ({ start }: { start: DialogId[] }) => (
  <TestStore start={{ dialogos: start }} handle={store}>
    <DialogStack />
  </TestStore>
);

afterEach(cleanup);
const esc = () => fireEvent.keyDown(document.body, { key: 'Escape' });

describe('dialog stack', () => {
  it('keeps every dialog mounted, only the top one active, and Escape closes only the top', () => {
    render(<Harness start={['tabela']} />);
    fireEvent.click(screen.getByText('tabela 0 ativo'));
    act(() => store.d({ type: 'empilhar', dialogo: 'exportar' }));
    expect(screen.getAllByRole('dialog').map((d) => d.getAttribute('aria-label'))).toEqual(['tabela', 'exportar']);
    expect(screen.getByText('tabela 1 inativo')).toBeTruthy();
    expect(screen.getByText('exportar 0 ativo')).toBeTruthy();
    esc();
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    // the table kept its own state and is active again
    expect(screen.getByText('tabela 1 ativo')).toBeTruthy();
    esc();
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('a dialog that cannot be closed on top holds Escape for nobody', () => {
    render(<Harness start={['tabela', 'parando']} />);
    esc();
    fireEvent.mouseDown(document.querySelectorAll('.dlg-backdrop')[1]);
    expect(screen.getAllByRole('dialog')).toHaveLength(2);
    act(() => store.d({ type: 'remover', dialogo: 'parando' }));
    esc();
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
