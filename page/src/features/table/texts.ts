// The table's texts that depend on counts: the context menu's heading, the
// footer, the navigation box, the draw result's rows and the copy flash.
import { formatDecimal, formatInt, twoDigits } from '../../format/formats';
import { placeOf, type RowList } from './shown';

export function menuHeading(sel: readonly number[]): string {
  if (sel.length === 0) return 'Nenhum jogo selecionado';
  if (sel.length === 1) return `1 jogo selecionado · linha ${formatInt(sel[0])}`;
  const lo = Math.min(...sel);
  const hi = Math.max(...sel);
  return `${formatInt(sel.length)} jogos selecionados · linhas ${formatInt(lo)} a ${formatInt(hi)}`;
}

/** The footer's status line after the game count. */
export function footerStatus(cursor: number, wheelLen: number, selected: number, filteredCount: number | null): string {
  const parts: string[] = [];
  if (wheelLen > 0) parts.push(`Linha ${formatInt(cursor)} de ${formatInt(wheelLen)}`);
  if (selected > 1) parts.push(`${formatInt(selected)} selecionadas`);
  if (filteredCount !== null) parts.push(`mostrando ${formatInt(filteredCount)} destacados`);
  return parts.join(' · ');
}

export interface NavText {
  before: string;
  /** The cursor's place among the highlighted rows, in bold. */
  place: string;
  after: string;
}

/**
 * The navigation box's text; null without a highlighted number. Until the
 * number's list has come (`known` false) no count is known, and the box says
 * it is counting rather than show one.
 */
export function navText(highlight: number | null, list: RowList, cursor: number, known = true): NavText | null {
  if (highlight === null) return null;
  if (!known) return { before: `contando os jogos que contêm ${twoDigits(highlight)}…`, place: '', after: '' };
  const at = placeOf(list, cursor);
  return {
    before: `${formatInt(list.length)} jogos contêm ${twoDigits(highlight)} · destacado `,
    place: at < 0 ? '·' : formatInt(at + 1),
    after: ` de ${formatInt(list.length)}`,
  };
}

export function copiedFlash(n: number): string {
  return `${formatInt(n)} copiados`;
}

export function hitsLabel(h: number): string {
  return h === 1 ? '1 acerto' : `${h} acertos`;
}

/** A count's share of the total as a percentage with two decimals ("0,00" for no games). */
export function hitsShare(count: number, total: number): string {
  return `${total === 0 ? '0,00' : formatDecimal((count / total) * 100, 2)}%`;
}

export interface HitsLine {
  h: number;
  label: string;
  count: string;
  share: string;
  /** The bar's fill, 0..1 of its width. */
  fill: number;
  best: boolean;
}

/** One line per hit count, from the highest down to 0. */
export function hitsLines(byHits: readonly number[], best: number): HitsLine[] {
  const total = byHits.reduce((a, b) => a + b, 0);
  const top = Math.max(1, ...byHits);
  return byHits
    .map((count, h) => ({
      h,
      label: hitsLabel(h),
      count: formatInt(count),
      share: hitsShare(count, total),
      fill: count / top,
      best: h === best,
    }))
    .reverse();
}

export function checkedLine(draw: readonly number[], byHits: readonly number[]): string {
  const total = byHits.reduce((a, b) => a + b, 0);
  return `Sorteadas ${draw.map(twoDigits).join(' ')} · ${formatInt(total)} jogos conferidos`;
}

/** The winner to go to: the first best row after the cursor, else the first one. */
export function nextWinner(bestRows: readonly number[], cursor: number): number | null {
  if (bestRows.length === 0) return null;
  return bestRows.find((r) => r > cursor) ?? bestRows[0];
}

/**
 * A row number or ordinal as formatInt writes it, built by arithmetic: every
 * row a fling draws writes two, and the regular expression formatInt groups
 * with leaves a match's garbage behind each time.
 */
export function rowInt(n: number): string {
  if (!Number.isSafeInteger(n) || n < 0) return formatInt(n);
  let out = '';
  while (n >= 1000) {
    const r = n % 1000;
    out = (r < 10 ? '.00' : r < 100 ? '.0' : '.') + r + out;
    n = Math.floor(n / 1000);
  }
  return n + out;
}

function threeDigits(n: number): string {
  return (n < 10 ? '00' : n < 100 ? '0' : '') + n;
}

/** An ordinal kept as `high * 10^9 + low` (paging.ts), as formatInt writes it: every digit. */
export function ordinalInt(high: number, low: number): string {
  if (high === 0) return rowInt(low);
  return `${rowInt(high)}.${threeDigits(Math.floor(low / 1e6))}.${threeDigits(Math.floor(low / 1e3) % 1000)}.${threeDigits(low % 1000)}`;
}
