// @vitest-environment jsdom
import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { running, snapshot } from '../../test/fixtures';
import { getUpdateState, setUpdateState } from './updateState';
import { answerWith, invoked, showDialogs as show, store, withUpdateTestHost } from './updateTestHost';

withUpdateTestHost();
// An install that has not answered yet, unless a test answers it.
beforeEach(() => answerWith((cmd) => (cmd === 'update_install' ? new Promise(() => {}) : undefined)));

const esc = () => fireEvent.keyDown(document.body, { key: 'Escape' });
const installButton = () => screen.getByText('Reiniciar e atualizar').closest('button')!;

describe('update dialog', () => {
  beforeEach(() => setUpdateState({ fase: 'pronta', versao: '0.2.0', notas: ['Mais rápido'], pct: 100 }));

  it('titles the offer by its version in its stored order', () => {
    setUpdateState({ versao: '\u202e0.1.5' });
    show({ snap: snapshot(), dialogos: ['atualizar'] });
    expect(screen.getByRole('dialog', { name: 'Zelmor U+202E0.1.5' })).toBeTruthy();
  });

  it('asks to stop a run first and keeps the install disabled meanwhile', () => {
    show({ snap: running(), dialogos: ['atualizar'] });
    expect(screen.getByRole('dialog', { name: 'Zelmor 0.2.0' })).toBeTruthy();
    expect(screen.getByText('Pare o cálculo primeiro (F5).')).toBeTruthy();
    expect(screen.getByText('Mais rápido')).toBeTruthy();
    expect(installButton().disabled).toBe(true);
  });

  it('warns about the wheel, cannot be closed while installing and shows a failed install', async () => {
    let fail!: (e: unknown) => void;
    answerWith((cmd) => (cmd === 'update_install' ? new Promise((_res, rej) => (fail = rej)) : undefined));
    show({ snap: snapshot({ wheel_len: 1234 }), dialogos: ['atualizar'] });
    expect(
      screen.getByText('O fechamento atual (1.234 jogos) será descartado. Exporte antes se quiser guardá-lo.'),
    ).toBeTruthy();
    fireEvent.click(installButton());
    expect(getUpdateState().fase).toBe('instalando');
    expect(screen.getByText('Atualizando…')).toBeTruthy();
    expect(screen.getByText('Depois').closest('button')!.disabled).toBe(true);
    esc();
    fireEvent.click(screen.getByTitle('Fechar (Esc)'));
    expect(store.state().dialogos).toEqual(['atualizar']);
    await act(async () => fail('invalid updater binary format'));
    expect(screen.getByRole('alert').textContent).toBe('Não foi possível atualizar: invalid updater binary format');
    expect(installButton().disabled).toBe(false);
    fireEvent.click(screen.getByText('Depois'));
    expect(store.state().dialogos).toEqual([]);
    expect(invoked).toEqual(['update_install']);
  });
});

describe("what's new dialog", () => {
  it('shows the notes once: closing forgets them', () => {
    setUpdateState({ novidades: { versao: '0.1.1', notas: ['Novo desenho'] } });
    show({ snap: snapshot(), dialogos: ['novidades'] });
    expect(screen.getByRole('dialog', { name: 'Novidades da versão 0.1.1' })).toBeTruthy();
    expect(document.activeElement?.textContent).toBe('OK');
    esc();
    expect(store.state().dialogos).toEqual([]);
    expect(getUpdateState().novidades).toBeNull();
  });
});
