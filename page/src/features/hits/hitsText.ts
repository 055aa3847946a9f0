// The texts and proportions of the hits dialog, apart from its drawing.
import { formatDecimal, formatInt } from '../../format/formats';
import type { HitsProgress, HitsResult } from '../../host/types';

export const SCANNING_TITLE = 'Varrendo formações…';
export const SCANNING_HINT = 'A interface continua respondendo. Use Cancelar para interromper.';

export interface ScanProgress {
  done: number;
  total: number;
  /** Whole percent, rounded down; 0 when there is nothing to scan. */
  percent: number;
  /** "1.024 de 3.003 · 34%". */
  text: string;
}

/**
 * Before the host's first answer the scan stands at 0 of the preview's
 * formation count, so the line never shows a total of nothing.
 */
export function scanProgress(progress: HitsProgress, formations: number): ScanProgress {
  const [done, total] = progress ?? [0, formations];
  const percent = total > 0 ? Math.floor((done / total) * 100) : 0;
  return { done, total, percent, text: `${formatInt(done)} de ${formatInt(total)} · ${percent}%` };
}

export interface HitsRow {
  hits: number;
  label: string;
  count: string;
  share: string;
  /** Of the bar's width, 0 to 1. */
  fill: number;
  /** At or above the guarantee: drawn in the accent colour, else in the error colour. */
  ok: boolean;
}

export function hitsLabel(h: number): string {
  return h === 1 ? '1 acerto' : `${h} acertos`;
}

/** One row per entry of the distribution, from the most hits down to none. */
export function hitsRows(result: HitsResult, t: number): HitsRow[] {
  const largest = Math.max(1, ...result.dist);
  const rows: HitsRow[] = [];
  for (let h = result.dist.length - 1; h >= 0; h--) {
    const n = result.dist[h];
    const share = result.formations > 0 ? (n / result.formations) * 100 : 0;
    rows.push({
      hits: h,
      label: hitsLabel(h),
      count: formatInt(n),
      share: `${formatDecimal(share, 2)}%`,
      fill: n / largest,
      ok: h >= t,
    });
  }
  return rows;
}

export function resultHeading(result: HitsResult): string {
  return `Melhor acerto: ${formatInt(result.formations)} formações, ${formatInt(result.games)} jogos`;
}
