import { describe, expect, it } from 'vitest';
import { running, snapshot } from '../../test/fixtures';
import { bestNote, completeNote, counters, statisticsText } from './results';

describe('results counters', () => {
  it('shows the uncovered count as a warning while running, the formation in the construction', () => {
    const annealing = counters(running({ phase: 'Annealing', uncovered: 3 }));
    expect(annealing[3]).toEqual({ label: 'Descobertas', value: '3', warn: true });
    const building = counters(running({ way: 1234, uncovered: 900 }));
    expect(building[3]).toEqual({ label: 'Formação', value: '1.234', warn: true });
    expect(counters(snapshot({ uncovered: 3 }))[3].warn).toBe(false);
    expect(counters(running({ uncovered: 0 }))[3].warn).toBe(false);
  });

  it('writes absent values as a dash and the temperature with three decimals', () => {
    expect(counters(snapshot()).map((c) => c.value)).toEqual(['0', '0', '0', '0', '-', '-', '0', 'Início']);
    const c = counters(running({ target: 20, temperature: 0.04567, max_total: 1500 }));
    expect(c.slice(4).map((x) => x.value)).toEqual(['20', '0,046', '1.500', 'Construindo']);
  });
});

describe('big number notes', () => {
  it.each([
    ['no wheel', snapshot(), 'nenhum fechamento ainda', 'sem fechamento'],
    [
      'a valid wheel',
      snapshot({ best: 1234, complete: true }),
      'menor válido encontrado',
      'melhor fechamento (1.234 jogos) válido',
    ],
    [
      'a stopped run',
      snapshot({ best: 30, invalid: true, phase: 'Interrompido' }),
      'incompleto, não garante o prêmio',
      'interrompido antes de cobrir todas as formações',
    ],
    [
      'a failed validation',
      snapshot({ best: 30, invalid: true, phase: 'Concluído' }),
      'incompleto, não garante o prêmio',
      'a validação reprovou o resultado',
    ],
  ])('%s', (_name, s, best, complete) => {
    expect(bestNote(s)).toBe(best);
    expect(completeNote(s)).toBe(complete);
  });
});

describe('statistics text', () => {
  it('gives eleven label TAB value lines without a final line end', () => {
    const s = snapshot({
      total: 21,
      best: 21,
      complete: true,
      moved: 1234,
      moves: 56789,
      deleted: 3,
      target: 20,
      temperature: 0.5,
      max_total: 40,
      phase: 'Concluído',
    });
    expect(statisticsText(s)).toBe(
      [
        'Total\t21',
        'Melhor\t21',
        'Fechamento completo\tSIM',
        'Trocas\t1.234',
        'Tentativas\t56.789',
        'Apagados\t3',
        'Descobertas\t0',
        'Alvo\t20',
        'Temperatura\t0,500',
        'Máx.total\t40',
        'Fase · Modo\tConcluído',
      ].join('\n'),
    );
  });

  it('says NÃO for an invalid wheel and a dash without a best', () => {
    const lines = statisticsText(snapshot({ complete: true, invalid: true })).split('\n');
    expect(lines.slice(1, 3)).toEqual(['Melhor\t-', 'Fechamento completo\tNÃO']);
  });
});
