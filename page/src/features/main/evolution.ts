// Geometry of the evolution chart: the two axes, the lines and the shaded
// construction region, in the plot's own units (stretched to its box).
import { formatDuration } from '../../format/formats';
import type { Sample, Snapshot } from '../../host/types';

export const PLOT_W = 700;
export const PLOT_H = 160;
export const RULE_ONLY = 'Regra do Ostrand';

/** Tick steps of the value axis, the first with at most five ticks wins. */
export const STEPS = [5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 20000, 50000];

export interface ValueAxis {
  step: number;
  top: number;
  ticks: number[];
}

export interface TimeAxis {
  h: number;
  k: number;
}

export interface Point {
  x: number;
  y: number;
}

/** One decimal, as the plot's coordinates are written. */
export function round1(x: number): number {
  const r = Math.round(x * 10) / 10;
  return r === 0 ? 0 : r;
}

/** The span w the value axis must show: max_total, every total, and at least 5. */
export function valueSpan(maxTotal: number, points: readonly Sample[]): number {
  let w = Math.max(5, maxTotal);
  for (const p of points) if (p.total > w) w = p.total;
  return w;
}

export function valueAxis(w: number): ValueAxis {
  const step = STEPS.find((s) => w / s <= 5) ?? Math.ceil(w / 5);
  const top = Math.ceil((w * 1.05) / step) * step;
  const ticks: number[] = [];
  for (let v = 0; v <= top; v += step) ticks.push(v);
  return { step, top, ticks };
}

/** The time limit the axis must reach, in ms; 0 when the run has none (the rule alone never stops by it). */
export function limitMs(snap: Snapshot): number {
  return snap.options.auto_stop && snap.mode !== RULE_ONLY ? snap.options.time_limit_secs * 1000 : 0;
}

export function timeAxis(points: readonly Sample[], snap: Snapshot): TimeAxis {
  const h = points[0].t_ms;
  const last = points[points.length - 1].t_ms;
  const k = Math.max(limitMs(snap), last, snap.running ? snap.elapsed_ms : 0, h + 1000);
  return { h, k };
}

export function xAt(t: number, axis: TimeAxis): number {
  return round1(((t - axis.h) / (axis.k - axis.h)) * PLOT_W);
}

export function yAt(value: number, top: number): number {
  return round1(PLOT_H - (value / top) * PLOT_H);
}

/** The samples the chart shows: those from the chart's restart on. */
export function visibleSamples(samples: readonly Sample[], desde: number): Sample[] {
  return desde === 0 ? samples.slice() : samples.filter((p) => p.t_ms >= desde);
}

export function totalPoints(points: readonly Sample[], axis: TimeAxis, top: number): Point[] {
  return points.map((p) => ({ x: xAt(p.t_ms, axis), y: yAt(p.total, top) }));
}

/** The samples that have a best, each at the smallest best seen so far: the line never rises. */
export function runningBest(points: readonly Sample[]): { t_ms: number; best: number }[] {
  const out: { t_ms: number; best: number }[] = [];
  let min = Infinity;
  for (const p of points) {
    if (p.best === null) continue;
    if (p.best < min) min = p.best;
    out.push({ t_ms: p.t_ms, best: min });
  }
  return out;
}

export function bestPoints(points: readonly Sample[], axis: TimeAxis, top: number): Point[] {
  return runningBest(points).map((p) => ({ x: xAt(p.t_ms, axis), y: yAt(p.best, top) }));
}

/** SVG polyline points text. */
export function pointsText(points: readonly Point[]): string {
  let s = '';
  for (const p of points) s += (s ? ' ' : '') + p.x + ',' + p.y;
  return s;
}

export interface Region {
  /** Right edge of the region in plot units. */
  x: number;
  /** The caption ends at the region's edge instead of starting there. */
  captionRight: boolean;
}

/**
 * The part of the run before the first complete wheel (construction and
 * reduction), shown only for a whole, valid chart whose first best comes
 * before its last point.
 */
export function constructionRegion(
  points: readonly Sample[],
  axis: TimeAxis,
  desde: number,
  invalid: boolean,
): Region | null {
  if (desde !== 0 || invalid || points.length === 0) return null;
  const first = points.find((p) => p.best !== null);
  if (!first || first.t_ms >= points[points.length - 1].t_ms) return null;
  const x = xAt(first.t_ms, axis);
  return { x, captionRight: x / PLOT_W > 0.75 };
}

export function timeLabels(axis: TimeAxis): string[] {
  return Array.from({ length: 7 }, (_, i) => formatDuration(axis.h + ((axis.k - axis.h) * i) / 6));
}

/** The text of the chart's empty box, or null while the waiting picture is shown. */
export function emptyText(snap: Snapshot, desde: number): string | null {
  if (snap.running) return null;
  if (snap.best === null) return 'Ainda sem fechamento. Tecle F9 ou F8.';
  if (desde !== 0) return 'Gráfico reiniciado.';
  return 'Sem pontos para mostrar.';
}

export function waitingText(snap: Snapshot): string {
  return snap.phase === 'Preparando' ? 'Preparando o motor…' : 'Calculando…';
}
