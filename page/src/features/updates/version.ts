// The version rule the page compares releases by.

const LEADING_VERSION = /^(\d+)\.(\d+)\.(\d+)/;

/**
 * a x 1,000,000 + b x 1,000 + c when the trimmed text begins with three
 * groups of digits separated by dots (anything may follow); otherwise 0.
 */
export function versionNumber(text: string): number {
  const m = LEADING_VERSION.exec(text.trim());
  if (!m) return 0;
  return Number(m[1]) * 1_000_000 + Number(m[2]) * 1_000 + Number(m[3]);
}
