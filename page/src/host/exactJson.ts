// JSON whose whole numbers stay exact past 2^53. The host's counts of games
// and formations and the ordinals of its games are 64- and 128-bit integers;
// a script's number keeps only the first 15 to 17 digits of one such value.
// Here an integer that a number cannot hold exactly is a bigint instead, on
// the way in and on the way out, and every other number stays a number.
import { parse, stringify } from 'lossless-json';

/** A whole number as the host sends it: a bigint where a number would round it. */
export type Count = number | bigint;

/** The largest unsigned 64-bit value: the host's ordinals and row counts are at most this. */
export const U64_MAX = 2n ** 64n - 1n;

function readNumber(text: string): number | bigint {
  const n = Number(text);
  return Number.isInteger(n) && !Number.isSafeInteger(n) && /^-?\d+$/.test(text) ? BigInt(text) : n;
}

/** JSON.parse, but an integer past 2^53 is a bigint; throws like JSON.parse on bad text. */
export function parseExact(text: string): unknown {
  // like JSON.parse, a repeated key keeps its last value
  return parse(text, null, { parseNumber: readNumber, onDuplicateKey: ({ newValue }) => newValue });
}

/** The JSON text of `value`, a bigint written as its digits. */
export function stringifyExact(value: unknown): string {
  return stringify(value) ?? 'null';
}

/** True when `value` or anything inside it is a bigint, which JSON.stringify cannot write. */
export function holdsBigInt(value: unknown): boolean {
  if (typeof value === 'bigint') return true;
  if (value === null || typeof value !== 'object') return false;
  return Object.values(value).some(holdsBigInt);
}
