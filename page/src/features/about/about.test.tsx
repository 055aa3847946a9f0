// @vitest-environment jsdom
import { act, fireEvent, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { snapshot } from '../../test/fixtures';
import { setUpdateState } from '../updates/updateState';
import { invoked, showDialogs as show, store, withUpdateTestHost } from '../updates/updateTestHost';
import { aboutStatus } from './aboutTexts';
import { patient } from '../../test/waits';

withUpdateTestHost();

/** The bidirectional controls and marks. */
const BIDI = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;

const installButton = () => screen.getByText('Reiniciar e atualizar').closest('button')!;

describe('about dialog', () => {
  const entry = (version: string, notes: string[]) => ({ version, pub_date: 1714554300, notes: { 'pt-BR': notes } });

  it('lists the releases page by page, marking the installed one', async () => {
    setUpdateState({ atual: '0.1.1' });
    const pages = [
      { items: [entry('0.2.0', ['Dois']), entry('0.1.1', ['Um'])], has_more: true },
      { items: [entry('0.1.0', ['Zero'])], has_more: false },
    ];
    const fetcher = vi.fn(async (url: string) => ({
      status: 200,
      json: async () => pages[Number(new URL(url).searchParams.get('page'))],
    }));
    vi.stubGlobal('fetch', fetcher);
    show({ snap: snapshot(), dialogos: ['sobre'] });
    expect(screen.getByText('Carregando…')).toBeTruthy();
    await screen.findByText('Dois');
    expect(screen.getByText('instalada').previousElementSibling!.textContent).toBe('0.1.1');
    expect(screen.getAllByText('01/05/2024')).toHaveLength(2);
    fireEvent.click(screen.getByText('Versões anteriores'));
    await screen.findByText('Zero');
    const versions = [...document.querySelectorAll('.sobre-versao-num')].map((e) => e.textContent);
    expect(versions).toEqual(['0.2.0', '0.1.1', '0.1.0']);
    expect(screen.queryByText('Versões anteriores')).toBeNull();
    expect(fetcher.mock.calls.map(([u]) => u)).toEqual([
      'https://versoes.example/v1/releases/windows-x86_64?page=0',
      'https://versoes.example/v1/releases/windows-x86_64?page=1',
    ]);
  });

  it('shows an out-of-range date as a missing one and the bidirectional controls of a note inert', async () => {
    const items = [
      { version: '0.3.0', pub_date: 1e20, notes: { 'pt-BR': ['\u202egnp.exe'] } },
      { version: '0.2.0', pub_date: -1e15, notes: { 'pt-BR': ['a\u2067b\u2069c\u061c'] } },
      { version: '0.1.0', pub_date: 1714554300, notes: { 'pt-BR': ['sem controles'] } },
    ];
    vi.stubGlobal('fetch', async () => ({ status: 200, json: async () => ({ items, has_more: false }) }));
    show({ snap: snapshot(), dialogos: ['sobre'] });
    await screen.findByText('sem controles');
    expect([...document.querySelectorAll('.sobre-data')].map((e) => e.textContent)).toEqual(['', '', '01/05/2024']);
    const notes = [...document.querySelectorAll('.sobre-versao li')];
    expect(notes.map((e) => e.textContent)).toEqual(['U+202Egnp.exe', 'aU+2067bU+2069cU+061C', 'sem controles']);
    expect(document.querySelector('.sobre-lista')!.textContent).not.toMatch(BIDI);
  });

  it('shows the versions of the release site in their stored order, in the list and in the status line', async () => {
    const items = [
      { version: '\u202e0.1.5', pub_date: 1714554300, notes: { 'pt-BR': ['Um'] } },
      { version: '0.1\u200f.4', pub_date: 1714554300, notes: { 'pt-BR': ['Dois'] } },
    ];
    vi.stubGlobal('fetch', async () => ({ status: 200, json: async () => ({ items, has_more: false }) }));
    setUpdateState({ fase: 'pronta', versao: '\u2067\u202e0.2.0' });
    show({ snap: snapshot(), dialogos: ['sobre'] });
    await screen.findByText('Dois');
    const versions = [...document.querySelectorAll('.sobre-versao-num')].map((e) => e.textContent);
    expect(versions).toEqual(['U+202E0.1.5', '0.1U+200F.4']);
    expect(document.querySelector('.sobre-status')!.textContent).toBe(
      'A versão U+2067U+202E0.2.0 está pronta para instalar.',
    );
    expect(document.querySelector('.sobre')!.textContent).not.toMatch(BIDI);
  });

  it.each([
    ['a failure', { status: 503, json: async () => ({}) }, 'Não foi possível carregar o histórico agora.'],
    [
      'an empty first page',
      { status: 200, json: async () => ({ items: [], has_more: false }) },
      'Nenhuma versão publicada ainda.',
    ],
  ])('shows %s in place of the list', async (_name, answer, text) => {
    vi.stubGlobal('fetch', async () => answer);
    show({ snap: snapshot(), dialogos: ['sobre'] });
    await screen.findByText(text);
  });

  it('checks when asked and offers the install once the update is ready', async () => {
    vi.stubGlobal('fetch', () => new Promise(() => {}));
    show({ snap: snapshot(), dialogos: ['sobre'] });
    fireEvent.click(screen.getByText('Procurar atualizações'));
    await vi.waitFor(() => expect(invoked).toContain('update_check'), patient);
    await screen.findByText('Você está com a versão mais recente.');
    const check = screen.getByText('Procurar atualizações').closest('button')!;
    check.focus();
    act(() => setUpdateState({ fase: 'pronta', versao: '0.2.0' }));
    expect(screen.getByText('A versão 0.2.0 está pronta para instalar.')).toBeTruthy();
    // the button that started the check keeps the focus as it turns into the install
    expect(document.activeElement).toBe(installButton());
    fireEvent.click(installButton());
    expect(store.state().dialogos).toEqual(['sobre', 'atualizar']);
  });

  it('leaves "Procurar atualizações" free during an automatic check and busy during the user\'s', () => {
    vi.stubGlobal('fetch', () => new Promise(() => {}));
    setUpdateState({ fase: 'procurando', forcada: false });
    show({ snap: snapshot(), dialogos: ['sobre'] });
    const button = () => screen.getByText(/Procurar atualizações|Procurando…/).closest('button')!;
    expect(button().disabled).toBe(false);
    expect(button().textContent).toBe('Procurar atualizações');
    act(() => setUpdateState({ forcada: true }));
    expect(button().textContent).toContain('Procurando…');
  });

  it.each<[Parameters<typeof aboutStatus>[0], string]>([
    [{ fase: 'procurando', versao: '', pct: 0, erro: '', verificado: false }, 'Procurando atualizações…'],
    [{ fase: 'baixando', versao: '0.2.0', pct: 42, erro: '', verificado: true }, 'Baixando a versão 0.2.0… 42%'],
    [
      { fase: 'instalando', versao: '0.2.0', pct: 100, erro: '', verificado: true },
      'A versão 0.2.0 está pronta para instalar.',
    ],
    [{ fase: 'erro', versao: '', pct: 0, erro: 'sem rede', verificado: false }, 'Não foi possível procurar: sem rede'],
    [{ fase: 'parado', versao: '', pct: 0, erro: 'x', verificado: false }, ''],
  ])('status line %#', (u, text) => expect(aboutStatus(u)).toBe(text));
});
