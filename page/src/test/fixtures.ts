// A snapshot as the host writes it for a fresh service, to be varied by tests.
import type { EnabledActions, Snapshot } from '../host/types';

const idleEnabled: EnabledActions = {
  run_rule: true,
  run_full: true,
  stop: false,
  continue_run: false,
  table: true,
  hits: false,
  export: false,
  mark: false,
  restore: false,
  clear: false,
  params: true,
  swap_params: false,
  options: true,
};

export function snapshot(over: Partial<Snapshot> = {}): Snapshot {
  return {
    params: { v: 15, k: 6, t: 4, m: 5 },
    prev_params: null,
    preview: {
      valid: true,
      error: null,
      formations: 3003,
      full_wheel: 5005,
      lower_bound: 22,
      lower_bound_is_schonheim: false,
      memory_bytes: 42042,
      sentence: 'se 5 das sorteadas estiverem entre as 15, garanto quadra',
    },
    options: { auto_stop: true, time_limit_secs: 30, warn_clear: true, seed: 59087 },
    running: false,
    phase: 'Início',
    mode: '',
    total: 0,
    best: null,
    moved: 0,
    moves: 0,
    deleted: 0,
    way: null,
    uncovered: 0,
    target: null,
    temperature: null,
    max_total: 0,
    complete: false,
    invalid: false,
    elapsed_ms: 0,
    remaining_ms: null,
    wheel_len: 0,
    marked_len: 0,
    exported: false,
    enabled: idleEnabled,
    suggested: 'RunFull',
    status: 'Ins parâmetros, F9 regra Ostrand, F8 + annealing',
    ...over,
    // a nested override replaces only the flags it names
    ...(over.enabled ? { enabled: { ...idleEnabled, ...over.enabled } } : {}),
  };
}

export function running(over: Partial<Snapshot> = {}): Snapshot {
  return snapshot({
    running: true,
    phase: 'Construindo',
    mode: 'Regra + annealing',
    suggested: 'Stop',
    status: 'Trabalhando... F5 para parar',
    enabled: { ...idleEnabled, run_rule: false, run_full: false, stop: true, params: false, options: false },
    ...over,
  });
}
