// The lines of the keys list, taken from the action table so a change there
// shows here.
import type { ActionDef } from '../actions/actions';

export interface KeyLine {
  key: string;
  label: string;
}

const LISTED = [
  'params',
  'swap_params',
  'run_rule',
  'run_full',
  'stop',
  'continue_run',
  'table',
  'hits',
  'export',
  'clear',
  'mark',
  'restore',
  'keys',
  'exit',
] as const;

const LABELS: Partial<Record<(typeof LISTED)[number], string>> = { mark: 'Marcar fechamento' };

/** Keys of the table dialog. */
export const TABLE_KEYS: readonly KeyLine[] = [
  { key: 'O', label: 'Ordinais na tabela' },
  { key: 'Ctrl+C', label: 'Copiar seleção' },
  { key: 'Ctrl+Shift+C', label: 'Copiar tudo' },
  { key: 'F3', label: 'Próximo destacado' },
  { key: 'Ctrl+G', label: 'Ir para linha ou ordinal' },
];

const LAST_KEY = 'Alt+X';

export function keyLines(actions: readonly ActionDef[]): KeyLine[] {
  const lines: KeyLine[] = [];
  for (const id of LISTED) {
    const a = actions.find((x) => x.id === id);
    if (a) lines.push({ key: a.teclaLonga ?? a.tecla, label: LABELS[id] ?? a.label });
  }
  lines.push(...TABLE_KEYS);
  const last = lines.findIndex((l) => l.key === LAST_KEY);
  if (last >= 0) lines.push(...lines.splice(last, 1));
  return lines;
}
