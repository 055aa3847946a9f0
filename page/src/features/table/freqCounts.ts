// How the grid's frequency row writes its counts in chips as wide as the
// rows' chips. The number columns keep their width whatever the counts (25
// of them fit the dialog), so a count too wide for its chip is written in a
// shorter form: as pt-BR writes it, then its plain digits, then thousands
// with a decimal ("42,1k"), thousands ("42k"), millions ("1,2M", "12M").
// One form and one size for the whole row, so that counts side by side read
// alike; the chips' tooltips and the legend keep the exact figures.
import { formatDecimal, formatInt } from '../../format/formats';

/** The smallest size a count is written at. */
export const MIN_FS = 10;

/**
 * Advance widths of Barlow's glyphs in em, tabular digits, at the weight the
 * chips' heaviest class is drawn with (600 is drawn by the 700 face).
 */
const EM: Record<string, number> = { '.': 0.28, ',': 0.28, k: 0.54, M: 0.72 };
const DIGIT_EM = 0.545;

/** The width of `text` at `fs` px: small text may advance by whole pixels, so a glyph counts the larger of both. */
export function countTextW(text: string, fs: number): number {
  let w = 0;
  for (const ch of text) {
    const em = EM[ch] ?? DIGIT_EM;
    w += Math.max(em * fs, Math.round(em * fs));
  }
  return w;
}

/**
 * A count in units of `unit` (1,000 or 1,000,000) with the unit's letter:
 * with one decimal when `places` is 1 or the value is below ten, else whole;
 * no games is "0".
 */
export function shortCount(count: number, unit: 1e3 | 1e6, places: 0 | 1): string {
  if (count === 0) return '0';
  const letter = unit === 1e3 ? 'k' : 'M';
  const tenths = Math.round((count / unit) * 10);
  return places === 1 || tenths < 100
    ? `${formatDecimal(tenths / 10, 1)}${letter}`
    : `${formatInt(Math.round(count / unit))}${letter}`;
}

const FORMS: readonly ((count: number) => string)[] = [
  formatInt,
  String,
  (c) => shortCount(c, 1e3, 1),
  (c) => shortCount(c, 1e3, 0),
  (c) => shortCount(c, 1e6, 1),
  (c) => shortCount(c, 1e6, 0),
];

export interface FreqFace {
  /** The font size of every count of the row, in px. */
  fs: number;
  text(count: number): string;
}

/**
 * The first form whose every count fits a chip `chipW` px wide at a size
 * from the rows' `fs` down to MIN_FS; when none does (the narrowest columns
 * of a wheel of millions), the narrowest form at MIN_FS.
 */
export function freqFace(counts: readonly number[], chipW: number, fs: number): FreqFace {
  // inside the 1 px border of the least count's chip, with a pixel to spare for the renderer's rounding
  const room = chipW - 3;
  let narrowest: { w: number; text: (count: number) => string } | null = null;
  for (const text of FORMS) {
    const texts = counts.map(text);
    const widest = (size: number) => Math.max(0, ...texts.map((t) => countTextW(t, size)));
    for (let size = fs; size >= MIN_FS; size -= 0.5) if (widest(size) <= room) return { fs: size, text };
    const w = widest(MIN_FS);
    if (narrowest === null || w < narrowest.w) narrowest = { w, text };
  }
  return { fs: MIN_FS, text: narrowest!.text };
}
