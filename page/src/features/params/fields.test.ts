import { describe, expect, it } from 'vitest';
import type { Preview } from '../../host/types';
import { snapshot } from '../../test/fixtures';
import {
  badFields,
  fieldsKey,
  filterField,
  formationsLabel,
  INCOMPLETE,
  isChanged,
  messageOf,
  sentenceLine,
  textsFromKey,
  type FieldTexts,
} from './fields';

const fields = (v: string, k: string, t: string, m: string): FieldTexts => ({ v, k, t, m });
const valid: Preview = snapshot().preview;
const tooMany: Preview = { ...valid, valid: false, error: 'C(Dezenas,Condição) acima de 120 milhões de formações' };
const kTooBig: Preview = { ...valid, valid: false, error: 'Por jogo deve ser de 1 a Dezenas - 1' };

describe('parameter fields', () => {
  it.each([
    ['a1b2c', '12'],
    ['123', '12'],
    [' 15 ', '15'],
    ['6,5', '65'],
    ['abc', ''],
    ['', ''],
    ['０7', '7'],
  ])('a field given %j keeps %j', (typed, kept) => {
    expect(filterField(typed)).toBe(kept);
  });

  it('has a key only when all four fields hold digits', () => {
    expect(fieldsKey(fields('15', '6', '4', '5'))).toBe('15/6/4/5');
    expect(fieldsKey(fields('15', '06', '4', '5'))).toBe('15/6/4/5');
    expect(fieldsKey(fields('15', '', '4', '5'))).toBe('');
  });

  it('asks to fill every field before any preview error', () => {
    expect(messageOf(fields('64', '6', '', '32'), tooMany)).toBe(INCOMPLETE);
    expect(messageOf(fields('64', '6', '4', '32'), tooMany)).toBe(tooMany.error);
    expect(messageOf(fields('15', '6', '4', '5'), valid)).toBeNull();
    expect(messageOf(fields('15', '6', '4', '5'), null)).toBeNull();
  });

  it('marks Dezenas and Condição only for the formation-count error', () => {
    expect([badFields(tooMany), badFields(kTooBig), badFields(valid), badFields(null)]).toEqual([
      true,
      false,
      false,
      false,
    ]);
  });

  it('warns only when complete fields differ from the parameters in force', () => {
    const current = { v: 30, k: 6, t: 4, m: 5 };
    expect(isChanged(fields('30', '6', '4', '6'), current)).toBe(true);
    expect(isChanged(fields('30', '6', '4', '5'), current)).toBe(false);
    expect(isChanged(fields('30', '06', '4', '05'), current)).toBe(false);
    expect(isChanged(fields('30', '6', '4', ''), current)).toBe(false);
  });

  it.each([
    ['15/6/4/5', fields('15', '6', '4', '5')],
    ['64/6/4/32', fields('64', '6', '4', '32')],
    ['15/6/4', null],
    ['15/6/4/5/1', null],
    ['15/x/4/5', null],
    ['150/6/4/5', null],
  ])('a recent entry %j fills %j', (key, texts) => {
    expect(textsFromKey(key)).toEqual(texts);
  });

  it('writes the sentence as a line and names the formation count from the fields', () => {
    expect(sentenceLine('se 5 das sorteadas estiverem entre as 15, garanto quadra')).toBe(
      'Se 5 das sorteadas estiverem entre as 15, garanto quadra.',
    );
    expect(sentenceLine('Garanto terno')).toBe('Garanto terno.');
    expect(formationsLabel(fields('15', '6', '4', '5'))).toBe('Formações · C(15,5)');
    expect(formationsLabel(fields('', '6', '4', ''))).toBe('Formações · C(?,?)');
  });
});
