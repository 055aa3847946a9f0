import { describe, expect, it } from 'vitest';
import { clearDetail, exitDetail, stoppingDetail } from './confirmTexts';

describe('confirmation texts', () => {
  it.each([
    [120, 0, '120 jogos serão descartados.'],
    [1234, 56, '1.234 jogos serão descartados, junto com o fechamento marcado (56 jogos).'],
    [0, 2000, 'O fechamento marcado (2.000 jogos) será descartado.'],
    [0, 0, 'O fechamento marcado (0 jogos) será descartado.'],
  ])('clearing %i games with %i marked', (n, m, text) => {
    expect(clearDetail(n, m)).toBe(text);
  });

  it.each([
    [45, false, 'Parar o motor e sair? O melhor fechamento (45 jogos) não foi exportado.'],
    [1500, false, 'Parar o motor e sair? O melhor fechamento (1.500 jogos) não foi exportado.'],
    [45, true, 'Parar o motor e sair?'],
    [null, false, 'Parar o motor e sair?'],
  ])('leaving with best %s, exported %s', (best, exported, text) => {
    expect(exitDetail(best, exported)).toBe(text);
  });

  it('tells the validation apart while stopping', () => {
    expect(stoppingDetail('Validando')).toBe('Conferindo o melhor fechamento contra todas as formações.');
    expect(stoppingDetail('Annealing')).toBe('O motor termina o passo atual e fica com o melhor fechamento válido.');
  });
});
