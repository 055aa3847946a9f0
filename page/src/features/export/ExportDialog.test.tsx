// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useLayoutEffect, useReducer } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { setTransport, type Args } from '../../host/bridge';
import { initialState, storeReducer, type StoreContextValue, type StoreState } from '../../store';
import { StoreContext } from '../../store/context';
import { snapshot } from '../../test/fixtures';
import { DialogStack } from '../dialogs/DialogStack';
import { patient } from '../../test/waits';

// A host with a wheel of 21 games for 15/6/4/5 whose row i starts with i.
function fakeHost(refuseWrite?: string) {
  const calls: { cmd: string; args: Args }[] = [];
  const row = (i: number) => `${String(i).padStart(2, '0')} 20 21 22 23 24`;
  const answer = (cmd: string, args: Args): unknown => {
    switch (cmd) {
      case 'default_export_name':
        return `V15060405A.${args.format === 'Txt' ? 'TXT' : 'CSV'}`;
      case 'plugin:path|resolve_directory':
        return '/home/u/Documentos';
      case 'plugin:path|join':
        return (args.paths as string[]).join('/');
      case 'export_preview':
        return ['; C(15,6,4,5) 21 jogos', ...[1, 2, 3, 4].map(row)].slice(0, Number(args.lines)).join('\n');
      case 'rows_text':
        return (args.indices as number[]).map(row).join('\r\n');
      case 'export':
      case 'export_rows':
        if (refuseWrite) throw refuseWrite;
        return cmd === 'export' ? 21 : (args.indices as number[]).length;
      default:
        return null;
    }
  };
  setTransport({
    invoke: async (cmd, args) => {
      calls.push({ cmd, args });
      return answer(cmd, args);
    },
    listen: async () => () => undefined,
  });
  return calls;
}

let state: StoreState;
function Harness({ sel }: { sel: number[] | null }) {
  const [s, d] = useReducer(storeReducer, {
    ...initialState(),
    snap: snapshot({ wheel_len: 21 }),
    dialogos: ['exportar'],
    exportSel: sel,
  });
  // Recorded in the commit that shows it, so a wait on the page never sees an older store.
  useLayoutEffect(() => {
    state = s;
  });
  const value: StoreContextValue = { s, d, atualizar: async () => {}, exec: async (fn) => fn() };
  return (
    <StoreContext.Provider value={value}>
      <DialogStack />
    </StoreContext.Provider>
  );
}

const path = () => screen.getByLabelText<HTMLInputElement>('Arquivo');
const preview = () => screen.getByTestId('export-preview').textContent;
const gravar = () => screen.getByRole<HTMLButtonElement>('button', { name: /Gravar|Gravando|Gravado/ });
const esc = () => fireEvent.keyDown(document.body, { key: 'Escape' });

afterEach(() => {
  cleanup();
  setTransport(undefined);
});

describe('the export dialog', { timeout: 30_000 }, () => {
  it.each([
    [[2, 9, 17], '; C(15,6,4,5) 3 jogos02 20 21 22 23 2409 20 21 22 23 2417 20 21 22 23 24'],
    [[1, 3, 5, 7, 9], '; C(15,6,4,5) 5 jogos01 20 21 22 23 2403 20 21 22 23 2405 20 21 22 23 2407 20 21 22 23 24…'],
  ])('previews a selection of %j under a header that names its size', async (sel, text) => {
    fakeHost();
    render(<Harness sel={sel} />);
    expect(screen.getByTestId('export-count').textContent).toBe(`${sel.length} jogos selecionados na tabela`);
    await waitFor(() => expect(preview()).toBe(text), patient);
  });

  it('proposes the documents folder and keeps an ending of the user when the format changes', async () => {
    fakeHost();
    render(<Harness sel={null} />);
    await waitFor(() => expect(path().value).toBe('/home/u/Documentos/V15060405A.TXT'), patient);
    fireEvent.click(screen.getByText('CSV · uma dezena por coluna'));
    expect(path().value).toBe('/home/u/Documentos/V15060405A.CSV');
    fireEvent.change(path(), { target: { value: 'relatorio.dat' } });
    fireEvent.click(screen.getByText('Texto (.TXT)'));
    expect(path().value).toBe('relatorio.dat');
    fireEvent.click(screen.getByText('CSV · uma dezena por coluna'));
    // the chosen format chosen again still gives a typed path its ending
    fireEvent.change(path(), { target: { value: 'lista.txt' } });
    fireEvent.click(screen.getByText('CSV · uma dezena por coluna'));
    expect(path().value).toBe('lista.CSV');
    fireEvent.change(path(), { target: { value: '   ' } });
    expect(gravar().disabled).toBe(true);
  });

  it('writes the chosen rows, holds on through the done state, then closes with a notice', async () => {
    const calls = fakeHost();
    render(<Harness sel={[4, 6]} />);
    await waitFor(() => expect(path().value).not.toBe(''), patient);
    fireEvent.change(path(), { target: { value: '/srv/saidas/sel.TXT' } });
    fireEvent.click(gravar());
    await waitFor(() => expect(gravar().textContent).toBe('Gravado'), patient);
    expect(calls.find((c) => c.cmd === 'export_rows')?.args).toEqual({
      path: '/srv/saidas/sel.TXT',
      format: 'Txt',
      indices: [4, 6],
    });
    esc();
    expect(screen.getByRole('dialog')).toBeTruthy();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull(), patient);
    expect(state.aviso).toEqual({ texto: '2 jogos gravados em /srv/saidas/sel.TXT', icone: 'ok' });
    expect(state.pastaExport).toBe('/srv/saidas/');
    expect(state.exportSel).toBeNull();
  });

  it('shows a failed write above itself and is back, with its path, after OK', async () => {
    fakeHost('Permission denied (erro 13)');
    render(<Harness sel={null} />);
    await waitFor(() => expect(path().value).not.toBe(''), patient);
    expect(document.activeElement).toBe(path()); // the dialog starts on its first control
    fireEvent.change(path(), { target: { value: '/sys/V.TXT' } });
    act(() => gravar().focus());
    fireEvent.click(gravar());
    await waitFor(() => expect(screen.getAllByRole('dialog')).toHaveLength(2), patient);
    expect(screen.getByTestId('save-error').textContent).toBe('Permission denied (erro 13)');
    expect(screen.getByTestId('save-error-path').textContent).toBe('/sys/V.TXT');
    act(() => fireEvent.click(screen.getByRole('button', { name: 'OK' })));
    expect(screen.getAllByRole('dialog').map((d) => d.getAttribute('aria-label'))).toEqual(['Exportar']);
    expect(path().value).toBe('/sys/V.TXT');
    expect(gravar().textContent).toBe('Gravar');
    expect(document.activeElement).toBe(gravar()); // back where it was before the error
  });
});
