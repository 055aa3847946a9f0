// The texts of a history entry.
import { formatLimit, twoDigits } from '../../format/formats';
import type { HistoryEntry } from '../../store';

/** Local time: "14:05" for today, else "03/11 14:05". */
export function whenText(quando: string, now: Date): string {
  const d = new Date(quando);
  if (Number.isNaN(d.getTime())) return '-';
  const time = `${twoDigits(d.getHours())}:${twoDigits(d.getMinutes())}`;
  const today =
    d.getFullYear() === now.getFullYear() && d.getMonth() === now.getMonth() && d.getDate() === now.getDate();
  return today ? time : `${twoDigits(d.getDate())}/${twoDigits(d.getMonth() + 1)} ${time}`;
}

export function resultText(e: HistoryEntry): { text: string; bad: boolean } {
  return e.valido ? { text: e.fase, bad: false } : { text: `${e.fase} · inválido`, bad: true };
}

export function limitText(e: HistoryEntry): string {
  return e.limite === null ? 'sem limite' : formatLimit(e.limite);
}

export function modeText(e: HistoryEntry): string {
  return e.modo || '-';
}
