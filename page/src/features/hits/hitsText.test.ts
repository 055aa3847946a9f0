import { describe, expect, it } from 'vitest';
import type { HitsResult } from '../../host/types';
import { hitsRows, resultHeading, scanProgress } from './hitsText';

describe('scan progress', () => {
  it.each([
    ['before the first answer: 0 of the preview count', null, 3003, '0 de 3.003 · 0%', 0],
    ['a partial scan rounds the percent down', [4096, 3003003], 0, '4.096 de 3.003.003 · 0%', 0],
    ['just short of the end stays below 100', [2999, 3000], 0, '2.999 de 3.000 · 99%', 99],
    ['a finished scan', [3003, 3003], 0, '3.003 de 3.003 · 100%', 100],
    ['nothing to scan gives 0 %, not NaN', [0, 0], 0, '0 de 0 · 0%', 0],
  ] as const)('%s', (_case, progress, formations, text, percent) => {
    const p = scanProgress(progress as [number, number] | null, formations);
    expect(p.text).toBe(text);
    expect(p.percent).toBe(percent);
  });
});

describe('hits rows', () => {
  const result = (dist: number[], formations = dist.reduce((a, b) => a + b, 0)): HitsResult => ({
    dist,
    formations,
    games: 21,
    guarantee_ok: true,
    message: 'Garantia de 4 se sair 5: OK',
  });

  it('lists the entries from the most hits down, coloured by the guarantee', () => {
    // t + 2 entries above zero with Garantia 3: the rows for 3 and 4 hits are the good ones
    const rows = hitsRows(result([0, 10, 30, 2960, 3]), 3);
    expect(rows.map((r) => [r.label, r.count, r.ok])).toEqual([
      ['4 acertos', '3', true],
      ['3 acertos', '2.960', true],
      ['2 acertos', '30', false],
      ['1 acerto', '10', false],
      ['0 acertos', '0', false],
    ]);
  });

  it('gives shares with two decimals and bars scaled to the largest count', () => {
    const rows = hitsRows(result([0, 1, 2, 0, 2000, 1000]), 4);
    expect(rows.map((r) => r.share)).toEqual(['33,30%', '66,60%', '0,00%', '0,07%', '0,03%', '0,00%']);
    expect(rows.map((r) => r.fill)).toEqual([0.5, 1, 0, 0.001, 0.0005, 0]);
  });

  it('survives an empty scan', () => {
    const rows = hitsRows(result([0, 0], 0), 1);
    expect(rows.map((r) => [r.share, r.fill])).toEqual([
      ['0,00%', 0],
      ['0,00%', 0],
    ]);
  });

  it('names the formation and game counts in the heading', () => {
    expect(resultHeading(result([0, 3003000]))).toBe('Melhor acerto: 3.003.000 formações, 21 jogos');
  });
});
