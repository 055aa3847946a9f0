// The records that cross between the page and the host, as the host writes
// them (snake_case keys, absent values as null). The answers that carry
// 64- and 128-bit integers (the preview's counts, the rows' ordinals) are
// read exactly: such a value past 2^53 is a bigint (exactJson.ts).
import type { Count } from './exactJson';

export interface ParamsDto {
  v: number;
  k: number;
  t: number;
  m: number;
}

export interface Options {
  auto_stop: boolean;
  time_limit_secs: number;
  warn_clear: boolean;
  seed: number;
}

export type RunMode = 'Rule' | 'Full' | 'Continue';
export type ExportFormat = 'Txt' | 'Csv';
export type TableLayout = 'Grid' | 'Sequence';
export type Suggestion = 'RunFull' | 'Stop' | 'None';

export interface Preview {
  valid: boolean;
  error: string | null;
  formations: Count;
  full_wheel: Count;
  lower_bound: Count;
  lower_bound_is_schonheim: boolean;
  memory_bytes: Count;
  sentence: string;
}

export interface EnabledActions {
  run_rule: boolean;
  run_full: boolean;
  stop: boolean;
  continue_run: boolean;
  table: boolean;
  hits: boolean;
  export: boolean;
  mark: boolean;
  restore: boolean;
  clear: boolean;
  params: boolean;
  swap_params: boolean;
  options: boolean;
}

/** The page's actions: one per enabled flag of the snapshot, and three that are always enabled. */
export type ActionId = keyof EnabledActions | 'keys' | 'about' | 'exit';

export interface Snapshot {
  params: ParamsDto;
  prev_params: ParamsDto | null;
  preview: Preview;
  options: Options;
  running: boolean;
  phase: string;
  mode: string;
  total: number;
  best: number | null;
  moved: number;
  moves: number;
  deleted: number;
  way: number | null;
  uncovered: number;
  target: number | null;
  temperature: number | null;
  max_total: number;
  complete: boolean;
  invalid: boolean;
  elapsed_ms: number;
  remaining_ms: number | null;
  wheel_len: number;
  marked_len: number;
  exported: boolean;
  enabled: EnabledActions;
  suggested: Suggestion;
  status: string;
}

export interface Sample {
  t_ms: number;
  total: number;
  best: number | null;
  uncovered: number;
}

export interface TableQuery {
  dezena: number | null;
  only_highlighted: boolean;
  draw: number[];
}

export interface Row {
  index: number;
  numbers: number[];
  ordinal: Count;
  highlighted: boolean;
  hits: number | null;
}

export interface RowsPage {
  total_rows: number;
  rows: Row[];
}

export interface CheckDraw {
  best: number;
  by_hits: number[];
  best_rows: number[];
}

export interface HitsResult {
  dist: number[];
  formations: number;
  games: number;
  guarantee_ok: boolean;
  message: string;
}

/** [done, total], or null when no scan is registered. */
export type HitsProgress = [number, number] | null;

export interface MachineInfo {
  cpu: string;
  nucleos: number | null;
  threads: number;
  ghz: number;
  ram_total: number;
}

export interface SystemReading {
  cpu_proc: number;
  cpu_total: number;
  mem_proc: number;
  mem_total: number;
}

/** update_check's answer when a newer release exists. */
export interface UpdateInfo {
  version: string;
  current: string;
  /** Lines separated by LF; "" when the release has none. */
  notes: string;
  date: string | null;
}

/** The "update-progress" event: bytes so far and the package size, when the server gave it. */
export interface DownloadProgress {
  done: number;
  total: number | null;
}
