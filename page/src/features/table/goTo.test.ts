import { describe, expect, it } from 'vitest';
import { GO_TO_HELP, ordinalMissingMessage, parseGoTo } from './goTo';

describe('the go-to field', () => {
  it.each([
    ['2.500', { kind: 'row', row: 2500 }],
    ['  17 ', { kind: 'row', row: 17 }],
    ['3000', { kind: 'row', row: 3000 }],
    ['#1.240', { kind: 'ordinal', ordinal: 1240 }],
    ['#0', { kind: 'ordinal', ordinal: 0 }],
    ['0', { kind: 'error', message: 'Linha de 1 a 3.000.' }],
    ['3001', { kind: 'error', message: 'Linha de 1 a 3.000.' }],
    ['abc', { kind: 'error', message: GO_TO_HELP }],
    ['#', { kind: 'error', message: GO_TO_HELP }],
    ['12a', { kind: 'error', message: GO_TO_HELP }],
    ['-5', { kind: 'error', message: GO_TO_HELP }],
    ['# 12', { kind: 'error', message: GO_TO_HELP }],
  ])('reads %j', (text, target) => {
    expect(parseGoTo(text, 3000)).toEqual(target);
  });

  it('names a missing ordinal in the pt-BR format', () => {
    expect(ordinalMissingMessage(1240)).toBe('O ordinal #1.240 não está neste fechamento.');
  });
});
