// Reading the go-to field: a row number, or "#" and an ordinal; pt-BR digit
// grouping may be typed.
import { formatInt } from '../../format/formats';
import { U64_MAX } from '../../host';

// Ordinals are 64-bit: read and sent with every digit, never as a double.
export type GoToTarget =
  { kind: 'row'; row: number } | { kind: 'ordinal'; ordinal: bigint } | { kind: 'error'; message: string };

export const GO_TO_HELP = 'Digite um número de linha (2500) ou um ordinal (#1240).';

export function rowRangeMessage(wheelLen: number): string {
  return `Linha de 1 a ${formatInt(wheelLen)}.`;
}

export function ordinalMissingMessage(ordinal: bigint): string {
  return `O ordinal #${formatInt(ordinal)} não está neste fechamento.`;
}

export function parseGoTo(text: string, wheelLen: number): GoToTarget {
  const t = text.trim().replace(/\./g, '');
  const ord = /^#(\d+)$/.exec(t);
  if (ord) {
    const ordinal = BigInt(ord[1]);
    // no wheel holds it, and the host could not even read it
    if (ordinal > U64_MAX) return { kind: 'error', message: ordinalMissingMessage(ordinal) };
    return { kind: 'ordinal', ordinal };
  }
  if (/^\d+$/.test(t)) {
    const row = Number(t);
    return row >= 1 && row <= wheelLen ? { kind: 'row', row } : { kind: 'error', message: rowRangeMessage(wheelLen) };
  }
  return { kind: 'error', message: GO_TO_HELP };
}
