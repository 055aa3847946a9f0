// The status bar's right-hand texts.
import { formatDuration, formatInt, formatLimit } from '../../format/formats';
import type { Snapshot } from '../../host/types';
import { valueKey } from '../../store';

export function limitText(s: Snapshot): string {
  if (s.remaining_ms === 0 && s.phase === 'Construindo') return 'Limite atingido · terminando a construção';
  if (s.remaining_ms !== null) {
    // a fraction of a second left counts as a whole second
    return `Para em ${formatDuration(s.options.time_limit_secs * 1000)} · faltam ${formatDuration(s.remaining_ms + 999)}`;
  }
  if (s.running) return 'Sem parada automática';
  if (s.wheel_len > 0) return `${formatInt(s.wheel_len)} jogos`;
  if (s.options.auto_stop) return `Parada automática ${formatLimit(s.options.time_limit_secs)}`;
  return 'Parada automática desligada';
}

export function seedText(s: Snapshot): string {
  return `Semente ${s.options.seed.toFixed(0)}`;
}

/** What the tooltip of a hovered action depends on, as one text that changes only with its values. */
export function tooltipDeps(s: Snapshot | null): string {
  return s ? valueKey([s.enabled, s.marked_len, s.prev_params]) : '';
}
