// The page's text formats, in Brazilian Portuguese conventions.
import type { ParamsDto } from '../host/types';

function groupDigits(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

/** 1234567 -> "1.234.567"; a bigint keeps every digit. */
export function formatInt(n: number | bigint): string {
  if (typeof n === 'bigint') return (n < 0n ? '-' : '') + groupDigits((n < 0n ? -n : n).toString());
  const whole = Math.trunc(n);
  const sign = whole < 0 ? '-' : '';
  return sign + groupDigits(Math.abs(whole).toFixed(0));
}

/** A decimal with a comma mark: formatDecimal(2.45, 1) -> "2,5". */
export function formatDecimal(n: number, places: number): string {
  const [whole, frac] = Math.abs(n).toFixed(places).split('.');
  const sign = n < 0 && Number(`${whole}.${frac ?? 0}`) !== 0 ? '-' : '';
  return sign + groupDigits(whole) + (frac ? `,${frac}` : '');
}

/** 7 -> "07". */
export function twoDigits(n: number): string {
  return String(n).padStart(2, '0');
}

/** Whole seconds as m:ss below one hour, else h:mm:ss. */
export function formatClock(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const ss = twoDigits(s % 60);
  return h > 0 ? `${h}:${twoDigits(m)}:${ss}` : `${m}:${ss}`;
}

export function formatDuration(ms: number): string {
  return formatClock(ms / 1000);
}

/** A time limit: "30 s", "5 min" or "1:30". */
export function formatLimit(seconds: number): string {
  if (seconds < 60) return `${seconds} s`;
  if (seconds % 60 === 0) return `${seconds / 60} min`;
  return formatClock(seconds);
}

/**
 * A typed time limit; null when the text is not one. It reads m:ss (minutes
 * may pass 59), seconds and minutes, and not h:mm:ss: the options dialog
 * writes a limit of an hour or more as m:ss so that it reads back. A limit
 * the page cannot hold exactly (2^53 s and up; the host takes up to
 * 2^64 - 1) is not a limit either: it would reach the host changed or be
 * refused there.
 */
export function parseLimit(text: string): number | null {
  const secs = readLimit(text.trim().toLowerCase());
  return secs !== null && Number.isSafeInteger(secs) ? secs : null;
}

// Every number below is exact as long as the result is a safe integer: a run
// of digits read inexactly is already 2^53 or more, and so is its product.
function readLimit(t: string): number | null {
  let m = /^(\d+):([0-5]\d)$/.exec(t);
  if (m) return Number(m[1]) * 60 + Number(m[2]);
  m = /^(\d+)(?:\s*(?:s|seg))?$/.exec(t);
  if (m) return Number(m[1]);
  m = /^(\d+)\s*min$/.exec(t);
  if (m) return Number(m[1]) * 60;
  return null;
}

/** An approximate size: "≈ 41 KB". */
export function formatMemory(size: number | bigint): string {
  const bytes = Number(size);
  const round = (x: number) => Math.floor(x + 0.5);
  const KB = 1024;
  if (bytes < KB) return `≈ ${bytes} B`;
  if (bytes < KB ** 2) return `≈ ${round(bytes / KB)} KB`;
  if (bytes < KB ** 3) return `≈ ${round(bytes / KB ** 2)} MB`;
  return `≈ ${round(bytes / KB ** 3)} GB`;
}

/** C(15,6,4,5). */
export function paramsTitle(p: ParamsDto): string {
  return `C(${p.v},${p.k},${p.t},${p.m})`;
}
