import { describe, expect, it, vi } from 'vitest';
import { initialState, type Action, type HistoryEntry, type StoreContextValue } from '../../store';
import { running, snapshot } from '../../test/fixtures';
import type { MenuItem } from '../../ui';
import { resultsMenu } from './resultsMenu';
import { patient } from '../../test/waits';

function harness(over: Partial<StoreContextValue['s']> = {}) {
  const sent: Action[] = [];
  const ctx: StoreContextValue = {
    s: { ...initialState(), snap: snapshot({ total: 21, best: 21, complete: true }), ...over },
    d: (a) => sent.push(a),
    atualizar: async () => undefined,
    exec: async (fn) => fn(),
  };
  return { ctx, sent };
}

type Entry = Exclude<MenuItem, { sep: true }>;
const entry = (items: MenuItem[], label: string) => items.find((i): i is Entry => !i.sep && i.label === label)!;
const shape = (items: MenuItem[]) =>
  items.map((i) => (i.sep ? '---' : `${i.label}${i.off ? ' (off)' : ''}${i.icon === 'check' ? ' ✓' : ''}`));

describe('results menu', () => {
  it('lists its entries in order, the current tab checked', () => {
    const { ctx } = harness();
    expect(shape(resultsMenu(ctx, vi.fn()))).toEqual([
      'Copiar estatísticas',
      'Marcar fechamento (off)',
      '---',
      'Evolução ✓',
      'Dezenas',
      'Histórico',
      '---',
      'Reiniciar gráfico',
      'Limpar histórico (off)',
    ]);
  });

  it('turns entries on and off after the state', () => {
    const h = {
      quando: '',
      params: '15/6/4/5',
      modo: '',
      fase: 'Concluído',
      jogos: 21,
      valido: true,
      tempoMs: 1,
      semente: 1,
      limite: null,
    } as HistoryEntry;
    const { ctx } = harness({
      snap: snapshot({ enabled: { ...snapshot().enabled, mark: true } }),
      painel: 'dezenas',
      historico: [h],
    });
    const items = resultsMenu(ctx, vi.fn());
    expect(shape(items).filter((x) => x.includes('(off)') || x.includes('✓'))).toEqual([
      'Dezenas ✓',
      'Reiniciar gráfico (off)',
    ]);
  });

  it('copies the statistics and says so', async () => {
    const { ctx, sent } = harness();
    const write = vi.fn(async () => undefined);
    entry(resultsMenu(ctx, write), 'Copiar estatísticas').onClick!();
    await vi.waitFor(() => expect(sent).toHaveLength(1), patient);
    expect(write).toHaveBeenCalledWith(
      expect.stringMatching(/^Total\t21\nMelhor\t21\nFechamento completo\tSIM\nTrocas\t0\n/),
    );
    expect(sent[0]).toEqual({ type: 'aviso', aviso: { texto: 'Estatísticas copiadas', icone: 'ok' } });
  });

  it('shows a clipboard failure as an error notice', async () => {
    const { ctx, sent } = harness();
    entry(
      resultsMenu(ctx, () => Promise.reject('sem área de transferência')),
      'Copiar estatísticas',
    ).onClick!();
    await vi.waitFor(() => expect(sent).toHaveLength(1), patient);
    expect(sent[0]).toEqual({ type: 'aviso', aviso: { texto: 'sem área de transferência', icone: 'erro' } });
  });

  it('selects tabs, restarts the chart and clears the history through the store', () => {
    const { ctx, sent } = harness({ snap: running({ elapsed_ms: 5_000 }) });
    const items = resultsMenu(ctx, vi.fn());
    entry(items, 'Histórico').onClick!();
    entry(items, 'Reiniciar gráfico').onClick!();
    entry(items, 'Limpar histórico').onClick!();
    expect(sent).toEqual([
      { type: 'painel', painel: 'historico' },
      { type: 'grafico', reiniciar: true },
      { type: 'limparHistorico' },
    ]);
  });
});
