// The results column's texts: the three big numbers, the counters grid and
// the statistics text the column's menu copies.
import { formatDecimal, formatInt } from '../../format/formats';
import type { Snapshot } from '../../host/types';

export interface Counter {
  label: string;
  value: string;
  warn: boolean;
}

export function counters(s: Snapshot): Counter[] {
  const c = (label: string, value: string, warn = false): Counter => ({ label, value, warn });
  return [
    c('Trocas', formatInt(s.moved)),
    c('Tentativas', formatInt(s.moves)),
    c('Apagados', formatInt(s.deleted)),
    s.way !== null
      ? c('Formação', formatInt(s.way), s.running && s.uncovered > 0)
      : c('Descobertas', formatInt(s.uncovered), s.running && s.uncovered > 0),
    c('Alvo', s.target === null ? '-' : formatInt(s.target)),
    c('Temperatura', s.temperature === null ? '-' : formatDecimal(s.temperature, 3)),
    c('Máx.total', formatInt(s.max_total)),
    c('Fase · Modo', s.phase),
  ];
}

export const isComplete = (s: Snapshot) => s.complete && !s.invalid;

export function bestText(s: Snapshot): string {
  return s.best === null ? '-' : formatInt(s.best);
}

export function bestNote(s: Snapshot): string {
  if (s.best === null) return 'nenhum fechamento ainda';
  return s.invalid ? 'incompleto, não garante o prêmio' : 'menor válido encontrado';
}

export function completeNote(s: Snapshot): string {
  if (s.best === null) return 'sem fechamento';
  if (s.invalid) {
    return s.phase === 'Interrompido'
      ? 'interrompido antes de cobrir todas as formações'
      : 'a validação reprovou o resultado';
  }
  return `melhor fechamento (${formatInt(s.best)} jogos) válido`;
}

/** Label TAB value lines joined by LF, without a final line end. */
export function statisticsText(s: Snapshot): string {
  const lines: [string, string][] = [
    ['Total', formatInt(s.total)],
    ['Melhor', bestText(s)],
    ['Fechamento completo', isComplete(s) ? 'SIM' : 'NÃO'],
    ...counters(s).map((c): [string, string] => [c.label, c.value]),
  ];
  return lines.map(([k, v]) => `${k}\t${v}`).join('\n');
}
