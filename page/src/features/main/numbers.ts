// The numbers chart: when it asks for the counts again, and what it draws of them.
import { formatDecimal, formatInt, twoDigits } from '../../format/formats';
import type { Snapshot } from '../../host/types';

/** The counts are asked again whenever this key changes. */
export function frequencyKey(s: Snapshot): string {
  return `${s.wheel_len}|${s.phase}|${s.running}|${s.params.v}`;
}

export type BarKind = 'max' | 'min' | 'mid';

export interface NumbersView {
  max: number;
  min: number;
  mean: number;
  /** The plot's top, a tenth above the largest count. */
  scale: number;
  /** More than 30 numbers: no count above the bars, every second label left out. */
  dense: boolean;
  bars: { n: number; count: number; kind: BarKind; height: number; tip: string; label: string | null }[];
  meanText: string;
}

export function numbersView(counts: readonly number[]): NumbersView {
  const max = Math.max(...counts);
  const min = Math.min(...counts);
  const mean = counts.reduce((a, b) => a + b, 0) / counts.length;
  const scale = Math.max(max, 1) * 1.1;
  const dense = counts.length > 30;
  return {
    max,
    min,
    mean,
    scale,
    dense,
    meanText: formatDecimal(mean, 1),
    bars: counts.map((count, i) => ({
      n: i + 1,
      count,
      kind: count === max ? 'max' : count === min ? 'min' : 'mid',
      height: count / scale,
      tip: `${twoDigits(i + 1)}: ${formatInt(count)} jogos`,
      label: dense && i % 2 === 1 ? null : twoDigits(i + 1),
    })),
  };
}
