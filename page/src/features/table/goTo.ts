// Reading the go-to field: a row number, or "#" and an ordinal; pt-BR digit
// grouping may be typed.
import { formatInt } from '../../format/formats';

export type GoToTarget = { kind: 'row'; row: number } | { kind: 'ordinal'; ordinal: number } | { kind: 'error'; message: string };

export const GO_TO_HELP = 'Digite um número de linha (2500) ou um ordinal (#1240).';

export function rowRangeMessage(wheelLen: number): string {
  return `Linha de 1 a ${formatInt(wheelLen)}.`;
}

export function ordinalMissingMessage(ordinal: number): string {
  return `O ordinal #${formatInt(ordinal)} não está neste fechamento.`;
}

export function parseGoTo(text: string, wheelLen: number): GoToTarget {
  const t = text.trim().replace(/\./g, '');
  const ord = /^#(\d+)$/.exec(t);
  if (ord) return { kind: 'ordinal', ordinal: Number(ord[1]) };
  if (/^\d+$/.test(t)) {
    const row = Number(t);
    return row >= 1 && row <= wheelLen ? { kind: 'row', row } : { kind: 'error', message: rowRangeMessage(wheelLen) };
  }
  return { kind: 'error', message: GO_TO_HELP };
}
