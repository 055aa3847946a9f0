import { describe, expect, it } from 'vitest';
import { running, snapshot } from '../test/fixtures';
import { folderOf, storeReducer } from './reducer';
import type { DialogId } from '../features/dialogs/ids';
import { initialState, type Action, type StoreState } from './state';

const apply = (s: StoreState, ...actions: Action[]) => actions.reduce(storeReducer, s);
const snap = (n: ReturnType<typeof snapshot>, agora = '2026-01-02T03:04:05.000Z'): Action => ({
  type: 'snap',
  snap: n,
  agora,
});

describe('start state', () => {
  it('takes saved values and defaults the rest', () => {
    expect(initialState()).toMatchObject({ painel: 'evolucao', tema: 'sistema', recentes: [], pastaExport: '' });
    const s = initialState({ tema: 'escuro', painel: 'historico', recentes: ['9/3/2/2'], pastaExport: '/x/' });
    expect(s).toMatchObject({ tema: 'escuro', painel: 'historico', recentes: ['9/3/2/2'], pastaExport: '/x/' });
  });

  it('survives saved values of the wrong kind', () => {
    const s = initialState({ historico: 'x', recentes: 5 } as never);
    expect(s.historico).toEqual([]);
    expect(s.recentes).toEqual([]);
  });

  const good = {
    quando: '2026-01-02T03:04:05.000Z',
    params: '15/6/4/5',
    modo: 'Regra do Ostrand',
    fase: 'Concluído',
    jogos: 21,
    valido: true,
    tempoMs: 120,
    semente: 59087,
    limite: null,
  };
  it.each([
    ['a null entry', null],
    ['a text', 'entrada'],
    ['a list', [good]],
    ['an entry without its time', { ...good, quando: undefined }],
    ['games as text', { ...good, jogos: '21' }],
    ['a limit as text', { ...good, limite: '30' }],
    ['a validity as a number', { ...good, valido: 1 }],
    ['a nested object as the phase', { ...good, fase: { a: 1 } }],
    ['a game count of 1e300', { ...good, jogos: 1e300 }],
    ['a game count beyond the largest wheel', { ...good, jogos: 120_000_001 }],
    ['a fractional game count', { ...good, jogos: 2.5 }],
    ['a time of Number.MAX_VALUE', { ...good, tempoMs: Number.MAX_VALUE }],
    ['a seed of 2^53', { ...good, semente: 2 ** 53 }],
    ['a limit of 1e300', { ...good, limite: 1e300 }],
    // texts the page never writes
    ['a mode of 3,000 characters', { ...good, modo: 'Regra do Ostrand '.repeat(176) }],
    ['a phase of no run', { ...good, fase: 'Concluído com sucesso' }],
    ['a parameter key that reads as another', { ...good, params: '\u202e5/4/6/15' }],
    ['a parameter key with an isolate', { ...good, params: '15/6/4/5\u2066' }],
    ['a parameter key with a leading zero', { ...good, params: '015/6/4/5' }],
    ['a parameter set no run can have', { ...good, params: '15/16/4/5' }],
    ['a time of another form', { ...good, quando: '2026-01-02 03:04:05' }],
    ['a time of no day', { ...good, quando: '2026-02-30T03:04:05.000Z' }],
  ])('drops %s from the history and keeps the good entries', (_name, bad) => {
    const other = { ...good, modo: '', fase: 'Interrompido', jogos: 120_000_000 };
    const s = initialState({
      painel: 'historico',
      historico: [good, bad, { ...good, limite: 30, extra: 1 }, other],
    } as never);
    expect(s.historico).toEqual([good, { ...good, limite: 30 }, other]);
    expect(s.painel).toBe('historico');
  });

  it('drops recent sets that are not parameter keys and falls back for unknown choices', () => {
    const recentes = ['15/6/4/5', null, 7, { v: 1 }, '1/2/3', '\u202e5/4/6/15', '6/6/1/1', '25/15/14/15'];
    const s = initialState({ recentes, tema: 'azul', painel: 5 } as never);
    expect(s.recentes).toEqual(['15/6/4/5', '25/15/14/15']);
    expect(s.tema).toBe('sistema');
    expect(s.painel).toBe('evolucao');
  });
});

describe('snap', () => {
  it('records a run the page saw end with a wheel', () => {
    const end = snapshot({
      phase: 'Concluído',
      mode: 'Regra + annealing',
      wheel_len: 21,
      complete: true,
      elapsed_ms: 30_012,
    });
    const s = apply(initialState(), snap(running()), snap(end));
    expect(s.historico).toEqual([
      {
        quando: '2026-01-02T03:04:05.000Z',
        params: '15/6/4/5',
        modo: 'Regra + annealing',
        fase: 'Concluído',
        jogos: 21,
        valido: true,
        tempoMs: 30_012,
        semente: 59087,
        limite: 30,
      },
    ]);
    expect(s.snap).toBe(end);
  });

  it.each([
    [
      'a stopped run keeps its phase',
      { phase: 'Interrompido', complete: true },
      { fase: 'Interrompido', valido: true },
    ],
    ['an incomplete result is not valid', { phase: 'Interrompido', complete: false }, { valido: false }],
    ['a failed validation is not valid', { complete: true, invalid: true }, { valido: false }],
    ['a rule-only run has no limit', { mode: 'Regra do Ostrand', complete: true }, { limite: null }],
    [
      'no automatic stop, no limit',
      { options: { auto_stop: false, time_limit_secs: 30, warn_clear: true, seed: 7 } },
      { limite: null, semente: 7 },
    ],
  ])('%s', (_name, over, expected) => {
    const s = apply(initialState(), snap(running()), snap(snapshot({ wheel_len: 3, mode: 'Continuar', ...over })));
    expect(s.historico[0]).toMatchObject(expected);
  });

  it('records nothing for a run that ended between two polls, or without a wheel', () => {
    const quick = apply(
      initialState(),
      snap(snapshot()),
      { type: 'grafico', reiniciar: false },
      snap(snapshot({ wheel_len: 5 })),
    );
    expect(quick.historico).toEqual([]);
    const empty = apply(initialState(), snap(running()), snap(snapshot({ wheel_len: 0, phase: 'Interrompido' })));
    expect(empty.historico).toEqual([]);
    const still = apply(initialState(), snap(running()), snap(running({ phase: 'Concluído', wheel_len: 5 })));
    expect(still.historico).toEqual([]);
  });

  it('keeps the newest 100 history entries', () => {
    let s = initialState();
    for (let i = 0; i < 101; i++) s = apply(s, snap(running()), snap(snapshot({ wheel_len: i + 1 })));
    expect(s.historico).toHaveLength(100);
    expect(s.historico[0].jogos).toBe(101);
    expect(s.historico[99].jogos).toBe(2);
  });

  it('resets the chart start only when a run starts', () => {
    let s = apply(initialState(), snap(snapshot({ elapsed_ms: 4000 })), { type: 'grafico', reiniciar: true });
    expect(s.graficoDesde).toBe(4000);
    s = apply(s, snap(snapshot({ wheel_len: 9 })));
    expect(s.graficoDesde).toBe(4000);
    s = apply(s, snap(running({ elapsed_ms: 10 })));
    expect(s.graficoDesde).toBe(0);
    s = apply(s, snap(running({ elapsed_ms: 5000 })), { type: 'grafico', reiniciar: true }, snap(running()));
    expect(s.graficoDesde).toBe(5000);
    expect(apply(initialState(), { type: 'grafico', reiniciar: true }).graficoDesde).toBe(0);
  });

  it('keeps the state as it was when a poll brings the same values in another key order', () => {
    const first = apply(initialState(), snap(snapshot({ wheel_len: 9 })));
    const again = snapshot({ wheel_len: 9, params: { m: 5, t: 4, k: 6, v: 15 } });
    expect(storeReducer(first, snap(again))).toBe(first);
    expect(storeReducer(first, snap(snapshot({ wheel_len: 10 }))).snap?.wheel_len).toBe(10);
  });

  it('moves reused parameter sets to the front and keeps ten', () => {
    let s = initialState();
    for (let v = 10; v <= 20; v++) s = apply(s, snap(snapshot({ params: { v, k: 6, t: 4, m: 5 } })));
    expect(s.recentes).toHaveLength(10);
    expect(s.recentes[0]).toBe('20/6/4/5');
    expect(s.recentes).not.toContain('10/6/4/5');
    const before = s.recentes;
    s = apply(s, snap(snapshot({ params: { v: 20, k: 6, t: 4, m: 5 } })));
    expect(s.recentes).toBe(before);
    s = apply(s, snap(snapshot({ params: { v: 15, k: 6, t: 4, m: 5 } })));
    expect(s.recentes.slice(0, 2)).toEqual(['15/6/4/5', '20/6/4/5']);
    expect(s.recentes.filter((k) => k === '15/6/4/5')).toHaveLength(1);
  });
});

describe('dialog stack', () => {
  const base: StoreState = { ...initialState(), dialogos: ['tabela', 'exportar'], exportSel: [1, 2] };

  it.each<[string, Action, DialogId[], number[] | null]>([
    ['open replaces the stack', { type: 'abrir', dialogo: 'opcoes' }, ['opcoes'], null],
    ['open with an empty key closes all', { type: 'abrir', dialogo: '' }, [], null],
    ['push adds on top', { type: 'empilhar', dialogo: 'parando' }, ['tabela', 'exportar', 'parando'], [1, 2]],
    ['push of an open dialog does nothing', { type: 'empilhar', dialogo: 'tabela' }, ['tabela', 'exportar'], [1, 2]],
    ['remove takes it out anywhere', { type: 'remover', dialogo: 'tabela' }, ['exportar'], [1, 2]],
    ['closing the export dialog drops its choice', { type: 'fechar' }, ['tabela'], null],
    ['export moves its dialog to the top', { type: 'exportar', sel: [5] }, ['tabela', 'exportar'], [5]],
  ])('%s', (_name, action, dialogos, sel) => {
    const s = storeReducer(base, action);
    expect(s.dialogos).toEqual(dialogos);
    expect(s.exportSel).toEqual(sel);
  });

  it('keeps the export choice when another dialog closes', () => {
    const s = storeReducer({ ...base, dialogos: ['exportar', 'tabela'] }, { type: 'fechar' });
    expect(s.exportSel).toEqual([1, 2]);
    expect(storeReducer(initialState(), { type: 'fechar' }).dialogos).toEqual([]);
  });

  it('reports a finished export and forgets its dialogs', () => {
    const s = apply(
      { ...base, dialogos: ['tabela', 'exportar'] },
      { type: 'erroGravar', msg: 'Acesso negado', caminho: 'C:\\x\\a.txt' },
      { type: 'exportado', caminho: 'C:\\Users\\ana\\Documents\\V15060405A.TXT', n: 1234 },
    );
    expect(s.dialogos).toEqual(['tabela']);
    expect(s.pastaExport).toBe('C:\\Users\\ana\\Documents\\');
    expect(s.exportSel).toBeNull();
    expect(s.aviso).toEqual({
      texto: '1.234 jogos gravados em C:\\Users\\ana\\Documents\\V15060405A.TXT',
      icone: 'ok',
    });
  });

  it('pushes the write error dialog with its message', () => {
    const s = storeReducer(base, { type: 'erroGravar', msg: 'm', caminho: '/a' });
    expect(s.erroGravar).toEqual({ msg: 'm', caminho: '/a' });
    expect(s.dialogos.at(-1)).toBe('erroGravar');
  });
});

describe('folderOf', () => {
  it.each([
    ['/home/ana/V15.TXT', '/home/ana/'],
    ['C:\\a\\b.csv', 'C:\\a\\'],
    ['C:\\a/b\\c.txt', 'C:\\a/b\\'],
    ['semPasta.txt', ''],
  ])('%s lies in %j', (path, folder) => {
    expect(folderOf(path)).toBe(folder);
  });
});

describe('other settings', () => {
  it('sets theme, panel, notice and clears the history', () => {
    const s = apply(
      { ...initialState(), historico: [{} as never] },
      { type: 'tema', tema: 'claro' },
      { type: 'painel', painel: 'dezenas' },
      { type: 'aviso', aviso: { texto: 't', icone: 'erro' } },
      { type: 'limparHistorico' },
      { type: 'samples', samples: [{ t_ms: 1, total: 2, best: null, uncovered: 3 }] },
    );
    expect(s).toMatchObject({ tema: 'claro', painel: 'dezenas', aviso: { texto: 't', icone: 'erro' }, historico: [] });
    expect(s.samples).toHaveLength(1);
  });
});
