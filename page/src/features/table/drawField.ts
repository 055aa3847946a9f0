// The "Sorteadas" field: what may be typed and the draw it gives.
import { twoDigits } from '../../format/formats';

/** Keeps digits, blanks and the separators , ; . - as they are typed. */
export function cleanDrawText(text: string): string {
  return text.replace(/[^0-9 ,;.-]/g, '');
}

/**
 * The draw: each run of digits as a number, only those in 1..v, each once
 * (05 and 5 are one number), in typed order, at most the first m.
 */
export function drawList(text: string, v: number, m: number): number[] {
  const out: number[] = [];
  for (const run of text.match(/\d+/g) ?? []) {
    if (out.length >= m) break;
    const n = Number(run);
    if (n >= 1 && n <= v && !out.includes(n)) out.push(n);
  }
  return out;
}

/** Numbers as two digits joined by one blank, in the order given. */
export function drawText(numbers: readonly number[]): string {
  return numbers.map(twoDigits).join(' ');
}

export function drawPlaceholder(m: number): string {
  return `digite ou escolha até ${m} dezenas`;
}
