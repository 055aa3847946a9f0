// Comparing the host's records by what they hold. Two answers that carry the
// same values are the same answer, whatever order their keys came in.

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

/** Whether two JSON values hold the same, whatever the order of their objects' keys. */
export function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) || Array.isArray(b)) {
    if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
    return a.every((x, i) => sameValue(x, b[i]));
  }
  const x = a as Record<string, unknown>;
  const y = b as Record<string, unknown>;
  const keys = Object.keys(x);
  if (keys.length !== Object.keys(y).length) return false;
  return keys.every((k) => Object.hasOwn(y, k) && sameValue(x[k], y[k]));
}

function sorted(v: unknown): Json {
  if (Array.isArray(v)) return v.map(sorted);
  if (typeof v !== 'object' || v === null) return v as Json;
  const out: { [key: string]: Json } = {};
  for (const k of Object.keys(v).sort()) out[k] = sorted((v as Record<string, unknown>)[k]);
  return out;
}

/** A text that two values share exactly when sameValue holds: a dependency key for effects. */
export function valueKey(v: unknown): string {
  return JSON.stringify(sorted(v)) ?? '';
}

/**
 * `next` with every object-valued field that holds what `prev`'s holds taken
 * from `prev`: a snapshot during a run brings new counters but the same
 * parameters, options, preview and flags, and a screen given one of those
 * parts can then skip its render by identity.
 */
export function reuseUnchanged<T extends object>(prev: T | null, next: T): T {
  if (prev === null) return next;
  const out = { ...next };
  for (const k of Object.keys(out) as (keyof T)[]) {
    const v = out[k];
    if (typeof v === 'object' && v !== null && sameValue(prev[k], v)) out[k] = prev[k];
  }
  return out;
}
