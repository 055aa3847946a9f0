import { describe, expect, it } from 'vitest';
import { running, snapshot } from '../../test/fixtures';
import { frequencyKey, numbersView } from './numbers';

describe('numbers chart', () => {
  it('asks again when the wheel, phase, run or v change', () => {
    expect(frequencyKey(snapshot({ wheel_len: 21 }))).toBe('21|Início|false|15');
    expect(frequencyKey(running())).toBe('0|Construindo|true|15');
  });

  it('summarises the counts and kinds each bar', () => {
    const view = numbersView([8, 10, 9, 8, 12]);
    expect([view.max, view.min, view.mean, view.meanText, view.dense]).toEqual([12, 8, 9.4, '9,4', false]);
    expect(view.scale).toBeCloseTo(13.2);
    expect(view.bars.map((b) => b.kind)).toEqual(['min', 'mid', 'mid', 'min', 'max']);
    expect(view.bars[4].height).toBeCloseTo(12 / 13.2);
    expect(view.bars[1]).toMatchObject({ tip: '02: 10 jogos', label: '02' });
  });

  it('keeps a scale for an all-zero wheel and draws equal counts as the maximum', () => {
    const view = numbersView([0, 0, 0]);
    expect(view.scale).toBeCloseTo(1.1);
    expect(view.bars.map((b) => b.kind)).toEqual(['max', 'max', 'max']);
  });

  it('labels only the odd numbers of 64', () => {
    const view = numbersView(Array.from({ length: 64 }, (_, i) => i));
    expect(view.dense).toBe(true);
    const labels = view.bars.map((b) => b.label).filter((l) => l !== null);
    expect(labels).toHaveLength(32);
    expect(labels.slice(0, 3)).toEqual(['01', '03', '05']);
    expect(numbersView(Array(30).fill(1)).dense).toBe(false);
  });
});
