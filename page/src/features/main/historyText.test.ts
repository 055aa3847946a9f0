import { describe, expect, it } from 'vitest';
import type { HistoryEntry } from '../../store';
import { limitText, modeText, resultText, whenText } from './historyText';

// Local times, so the texts do not depend on the machine's time zone.
const local = (y: number, mo: number, d: number, h: number, mi: number) => new Date(y, mo - 1, d, h, mi);
const now = local(2026, 3, 1, 9, 30);

describe('history date texts', () => {
  it.each([
    ['earlier today', local(2026, 3, 1, 0, 5), '00:05'],
    ['later today', local(2026, 3, 1, 23, 59), '23:59'],
    ['yesterday, across a month', local(2026, 2, 28, 23, 59), '28/02 23:59'],
    ['the same day a year before', local(2025, 3, 1, 9, 0), '01/03 09:00'],
  ])('%s', (_name, when, text) => {
    expect(whenText(when.toISOString(), now)).toBe(text);
  });

  it('shows a damaged time as a dash', () => {
    expect(whenText('ontem', now)).toBe('-');
  });
});

describe('history entry texts', () => {
  const e: HistoryEntry = {
    quando: now.toISOString(),
    params: '15/6/4/5',
    modo: 'Regra + annealing',
    fase: 'Concluído',
    jogos: 21,
    valido: true,
    tempoMs: 30_000,
    semente: 59087,
    limite: 30,
  };
  it('marks an invalid result and writes the limit and mode', () => {
    expect(resultText(e)).toEqual({ text: 'Concluído', bad: false });
    expect(resultText({ ...e, valido: false, fase: 'Interrompido' })).toEqual({
      text: 'Interrompido · inválido',
      bad: true,
    });
    expect([limitText(e), limitText({ ...e, limite: 90 }), limitText({ ...e, limite: null })]).toEqual([
      '30 s',
      '1:30',
      'sem limite',
    ]);
    expect([modeText(e), modeText({ ...e, modo: '' })]).toEqual(['Regra + annealing', '-']);
  });
});
