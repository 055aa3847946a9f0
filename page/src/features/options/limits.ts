// The options dialog's time limit and seed: the presets, the free field's
// text and what OK sends.
import { keepDigits } from '../../format/digits';
import { parseLimit, twoDigits } from '../../format/formats';

export const LIMIT_PRESETS: readonly { secs: number; label: string }[] = [
  { secs: 10, label: '10 s' },
  { secs: 30, label: '30 s' },
  { secs: 60, label: '1 min' },
  { secs: 300, label: '5 min' },
  { secs: 1800, label: '30 min' },
];

const isPreset = (secs: number) => LIMIT_PRESETS.some((p) => p.secs === secs);

/**
 * The free field's text at opening: empty for a preset, else minutes and
 * seconds, m:ss, with the minutes going past 59 from one hour up (the
 * clock's h:mm:ss is not a limit parseLimit reads), so a limit survives
 * opening and confirming the dialog unchanged.
 */
export function freeTextFor(limit: number): string {
  if (isPreset(limit)) return '';
  const s = Math.max(0, Math.floor(limit));
  return `${Math.floor(s / 60)}:${twoDigits(s % 60)}`;
}

/** The free field shows the error border while its text is not a limit. */
export function freeTextBad(text: string): boolean {
  return text !== '' && parseLimit(text) === null;
}

export function presetShown(secs: number, freeText: string, limit: number): boolean {
  return freeText === '' && limit === secs;
}

/** The limit OK sends: the readable free text, else the chosen one; never below one second. */
export function limitToSend(freeText: string, limit: number): number {
  const typed = freeText === '' ? null : parseLimit(freeText);
  return Math.max(1, typed ?? limit);
}

export const filterSeed = (text: string) => keepDigits(text, 9);

/** The seed OK sends: the typed one when it holds one to nine digits, else the seed at opening. */
export function seedToSend(seedText: string, opening: number): number {
  return /^\d{1,9}$/.test(seedText) ? Number(seedText) : opening;
}
