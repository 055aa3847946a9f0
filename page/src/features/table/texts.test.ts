import { describe, expect, it } from 'vitest';
import {
  checkedLine,
  footerStatus,
  hitsLines,
  hitsShare,
  menuHeading,
  navText,
  nextWinner,
  ordinalInt,
  rowInt,
} from './texts';
import { formatInt } from '../../format/formats';
import { numbersLabel } from './rowSlots';

describe('selection texts', () => {
  it.each([
    [[], 'Nenhum jogo selecionado'],
    [[1500], '1 jogo selecionado · linha 1.500'],
    [[1200, 4, 1500], '3 jogos selecionados · linhas 4 a 1.500'],
  ])('the menu heading for %j', (sel, text) => {
    expect(menuHeading(sel)).toBe(text);
  });

  it.each([
    [3, 1234, 1, null, 'Linha 3 de 1.234'],
    [3, 1234, 2500, 120, 'Linha 3 de 1.234 · 2.500 selecionadas · mostrando 120 destacados'],
    [1, 0, 0, null, ''],
  ])('the footer with cursor %i of %i, %i selected, %s filtered', (cursor, len, sel, filtered, text) => {
    expect(footerStatus(cursor, len, sel, filtered)).toBe(text);
  });

  it('counts the cursor among the highlighted rows, or a dot off them', () => {
    expect(navText(7, [2, 9, 30], 9)).toEqual({ before: '3 jogos contêm 07 · destacado ', place: '2', after: ' de 3' });
    expect(navText(7, [2, 9, 30], 10)?.place).toBe('·');
    expect(navText(null, [], 1)).toBeNull();
    // a list still on its way gives no count, never "0 jogos contêm"
    expect(navText(7, [], 1, false)).toEqual({ before: 'contando os jogos que contêm 07…', place: '', after: '' });
  });
});

describe('the draw result', () => {
  it('lists every hit count from the highest down, singular only for one hit', () => {
    const lines = hitsLines([5, 10, 4, 1], 3);
    expect(lines.map((l) => l.label)).toEqual(['3 acertos', '2 acertos', '1 acerto', '0 acertos']);
    expect(lines.map((l) => l.share)).toEqual(['5,00%', '20,00%', '50,00%', '25,00%']);
    expect(lines.map((l) => l.fill)).toEqual([0.1, 0.4, 1, 0.5]);
    expect(lines.filter((l) => l.best).map((l) => l.h)).toEqual([3]);
  });

  it('shows no share of an empty wheel and groups large counts', () => {
    expect(hitsShare(0, 0)).toBe('0,00%');
    expect(hitsLines([0, 0], 0).map((l) => l.fill)).toEqual([0, 0]);
    expect(checkedLine([3, 12], [40_000, 10_000])).toBe('Sorteadas 03 12 · 50.000 jogos conferidos');
  });

  it('walks the winners from the cursor, wrapping at the end', () => {
    expect(nextWinner([4, 9, 17], 9)).toBe(17);
    expect(nextWinner([4, 9, 17], 17)).toBe(4);
    expect(nextWinner([4, 9, 17], 1)).toBe(4);
    expect(nextWinner([], 1)).toBeNull();
  });
});

describe('row numbers', () => {
  it.each([0, 7, 999, 1000, 1005, 10_050, 123_456, 1_000_000, 2 ** 53 - 1, -1234, 1.5e21, 1234.7])(
    '%d as formatInt writes it',
    (n) => {
      expect(rowInt(n)).toBe(formatInt(n));
    },
  );
});

describe('ordinals', () => {
  it.each([
    0n,
    7n,
    999_999_999n,
    1_000_000_000n,
    1_000_000_005n,
    1_001_000_000n,
    9_007_199_254_740_993n,
    376_007_743_224_409_378n,
    2n ** 64n - 1n,
  ])('%d from its two parts, every digit as formatInt writes it', (n) => {
    const split = 1_000_000_000n;
    expect(ordinalInt(Number(n / split), Number(n % split))).toBe(formatInt(n));
  });
});

describe("a row's numbers label", () => {
  it.each([
    [[1, 9, 25], '01 09 25'],
    [[3, 4], '03 04'],
    [[7, 64, 100], '07 64 100'],
  ])('%j reads %s, whatever the labels before it', (numbers, label) => {
    numbersLabel(new Uint16Array([11, 12, 13, 14, 15]));
    expect(numbersLabel(new Uint16Array(numbers))).toBe(label);
  });
});
