import { describe, expect, it } from 'vitest';
import type { Sample } from '../../host/types';
import { running, snapshot } from '../../test/fixtures';
import {
  bestPoints,
  constructionRegion,
  emptyText,
  pointsText,
  runningBest,
  timeAxis,
  timeLabels,
  totalPoints,
  valueAxis,
  valueSpan,
  visibleSamples,
  waitingText,
} from './evolution';

const sample = (t_ms: number, total: number, best: number | null = null): Sample => ({
  t_ms,
  total,
  best,
  uncovered: 0,
});

describe('value axis', () => {
  it.each([
    // [w, step, top]
    [5, 5, 10],
    [137, 50, 150],
    [1_000_000, 200_000, 1_200_000],
    [25, 5, 30],
    [26, 10, 30],
    [250_000, 50_000, 300_000],
    [250_001, 50_001, 300_006],
  ])('w = %i gives step %i and top %i', (w, step, top) => {
    const axis = valueAxis(w);
    expect(axis.step).toBe(step);
    expect(axis.top).toBe(top);
    expect(axis.ticks[0]).toBe(0);
    expect(axis.ticks[axis.ticks.length - 1]).toBe(top);
    expect(axis.ticks.length).toBe(top / step + 1);
  });

  it('spans at least 5, max_total and every total', () => {
    expect(valueSpan(3, [sample(0, 2), sample(5, 3)])).toBe(5);
    expect(valueSpan(5, [])).toBe(5);
    expect(valueSpan(40, [sample(0, 137), sample(5, 90)])).toBe(137);
    expect(valueSpan(200, [sample(0, 137)])).toBe(200);
  });
});

describe('time axis', () => {
  const pts = [sample(2_000, 50), sample(12_000, 40)];
  it.each([
    ['the time limit of a full run', running({ elapsed_ms: 12_300 }), 30_000],
    ['no limit for the rule alone', running({ mode: 'Regra do Ostrand', elapsed_ms: 12_300 }), 12_300],
    [
      'the clock while running',
      running({ options: { auto_stop: false, time_limit_secs: 30, warn_clear: true, seed: 1 }, elapsed_ms: 14_000 }),
      14_000,
    ],
    ['the last point when idle', snapshot({ mode: 'Regra do Ostrand', elapsed_ms: 99_000 }), 12_000],
  ])('%s', (_name, snap, k) => {
    expect(timeAxis(pts, snap)).toEqual({ h: 2_000, k });
  });

  it('spans at least one second and labels seven times edge to edge', () => {
    const axis = timeAxis([sample(500, 1), sample(600, 1)], snapshot({ mode: 'Regra do Ostrand' }));
    expect(axis).toEqual({ h: 500, k: 1_500 });
    expect(timeLabels({ h: 0, k: 60_000 })).toEqual(['0:00', '0:10', '0:20', '0:30', '0:40', '0:50', '1:00']);
  });
});

describe('lines', () => {
  it('places the total line in plot units with one decimal', () => {
    const pts = totalPoints([sample(0, 0), sample(1_000, 137), sample(3_000, 50)], { h: 0, k: 3_000 }, 150);
    expect(pts).toEqual([
      { x: 0, y: 160 },
      { x: 233.3, y: 13.9 },
      { x: 700, y: 106.7 },
    ]);
    expect(pointsText(pts)).toBe('0,160 233.3,13.9 700,106.7');
  });

  it('draws the best line from the first sample with a best, never rising', () => {
    const pts = [
      sample(0, 30),
      sample(1, 30),
      sample(2, 28, 28),
      sample(3, 27, 27),
      sample(4, 29, 29),
      sample(5, 26, null),
      sample(6, 26, 26),
    ];
    expect(runningBest(pts)).toEqual([
      { t_ms: 2, best: 28 },
      { t_ms: 3, best: 27 },
      { t_ms: 4, best: 27 },
      { t_ms: 6, best: 26 },
    ]);
    expect(bestPoints(pts, { h: 0, k: 7 }, 40).map((p) => p.y)).toEqual([48, 52, 52, 56]);
  });

  it('hides the points before a restart of the chart', () => {
    const pts = [sample(0, 3), sample(900, 3), sample(1_000, 2), sample(1_500, 2)];
    expect(visibleSamples(pts, 0)).toHaveLength(4);
    expect(visibleSamples(pts, 1_000).map((p) => p.t_ms)).toEqual([1_000, 1_500]);
  });
});

describe('construction region', () => {
  const axis = { h: 0, k: 10_000 };
  const pts = [sample(0, 40), sample(2_000, 35, 35), sample(10_000, 30, 30)];
  it('runs up to the first best, with its caption after the edge', () => {
    expect(constructionRegion(pts, axis, 0, false)).toEqual({ x: 140, captionRight: false });
  });
  it('puts the caption before the edge when the region is wide', () => {
    const late = [sample(0, 40), sample(8_000, 35, 35), sample(10_000, 30, 30)];
    expect(constructionRegion(late, axis, 0, false)).toEqual({ x: 560, captionRight: true });
  });
  it.each([
    ['a restarted chart', pts, 1, false],
    ['a result that failed validation', pts, 0, true],
    ['no best yet', [sample(0, 40), sample(1_000, 35)], 0, false],
    ['the first best on the last point', [sample(0, 40), sample(1_000, 35, 35)], 0, false],
  ])('is absent for %s', (_name, p, desde, invalid) => {
    expect(constructionRegion(p, axis, desde, invalid)).toBeNull();
  });
});

describe('empty chart', () => {
  it.each([
    ['running', running(), 0, null],
    ['no wheel yet', snapshot(), 0, 'Ainda sem fechamento. Tecle F9 ou F8.'],
    ['after a restart', snapshot({ best: 21 }), 5_000, 'Gráfico reiniciado.'],
    ['otherwise', snapshot({ best: 21 }), 0, 'Sem pontos para mostrar.'],
  ])('%s', (_name, snap, desde, text) => {
    expect(emptyText(snap, desde)).toBe(text);
  });

  it('waits for the engine, then for the points, while running', () => {
    expect(waitingText(running({ phase: 'Preparando' }))).toBe('Preparando o motor…');
    expect(waitingText(running({ phase: 'Annealing' }))).toBe('Calculando…');
  });
});
