import { describe, expect, it } from 'vitest';
import { GO_TO_HELP, ordinalMissingMessage, parseGoTo } from './goTo';

describe('the go-to field', () => {
  it.each([
    ['2.500', { kind: 'row', row: 2500 }],
    ['  17 ', { kind: 'row', row: 17 }],
    ['3000', { kind: 'row', row: 3000 }],
    ['#1.240', { kind: 'ordinal', ordinal: 1240n }],
    ['#0', { kind: 'ordinal', ordinal: 0n }],
    ['#007', { kind: 'ordinal', ordinal: 7n }],
    // past 2^53 every digit counts: a double would make it ...409.408
    ['#376.007.743.224.409.378', { kind: 'ordinal', ordinal: 376007743224409378n }],
    ['#9007199254740993', { kind: 'ordinal', ordinal: 9007199254740993n }],
    ['#18446744073709551615', { kind: 'ordinal', ordinal: 18446744073709551615n }],
    [
      '#18446744073709551616',
      { kind: 'error', message: 'O ordinal #18.446.744.073.709.551.616 não está neste fechamento.' },
    ],
    [
      '#99999999999999999999999',
      { kind: 'error', message: 'O ordinal #99.999.999.999.999.999.999.999 não está neste fechamento.' },
    ],
    ['0', { kind: 'error', message: 'Linha de 1 a 3.000.' }],
    ['3001', { kind: 'error', message: 'Linha de 1 a 3.000.' }],
    ['99999999999999999999', { kind: 'error', message: 'Linha de 1 a 3.000.' }],
    ['abc', { kind: 'error', message: GO_TO_HELP }],
    ['#', { kind: 'error', message: GO_TO_HELP }],
    ['12a', { kind: 'error', message: GO_TO_HELP }],
    ['-5', { kind: 'error', message: GO_TO_HELP }],
    ['# 12', { kind: 'error', message: GO_TO_HELP }],
  ])('reads %j', (text, target) => {
    expect(parseGoTo(text, 3000)).toEqual(target);
  });

  it('names a missing ordinal in the pt-BR format with every digit', () => {
    expect(ordinalMissingMessage(1240n)).toBe('O ordinal #1.240 não está neste fechamento.');
    expect(ordinalMissingMessage(376007743224409378n)).toBe(
      'O ordinal #376.007.743.224.409.378 não está neste fechamento.',
    );
  });
});
