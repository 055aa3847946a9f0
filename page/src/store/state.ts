// The page's one store: its state, its actions and the start state built from
// the saved session.
import type { DialogId } from '../features/dialogs/ids';
import type { Options, ParamsDto, Sample, Snapshot } from '../host/types';

export type Painel = 'evolucao' | 'dezenas' | 'historico';
export type Tema = 'claro' | 'escuro' | 'sistema';

export interface Notice {
  texto: string;
  icone: 'ok' | 'marca' | 'erro';
}

export interface HistoryEntry {
  /** When the page saw the run end, ISO 8601 in UTC. */
  quando: string;
  /** paramsKey of the run's parameters. */
  params: string;
  /** The snapshot's mode label ("" when none). */
  modo: string;
  /** The snapshot's phase label. */
  fase: string;
  jogos: number;
  /** Complete and not invalid. */
  valido: boolean;
  tempoMs: number;
  semente: number;
  /** The time limit in seconds when it stopped the run, else null. */
  limite: number | null;
}

export interface StoreState {
  snap: Snapshot | null;
  samples: Sample[];
  /** Open dialogs, the last on top. */
  dialogos: DialogId[];
  erroGravar: { msg: string; caminho: string } | null;
  aviso: Notice | null;
  painel: Painel;
  /** Newest first, at most HISTORY_MAX. */
  historico: HistoryEntry[];
  /** Run time in ms from which the evolution chart starts. */
  graficoDesde: number;
  tema: Tema;
  /** Parameter keys, newest first, at most RECENT_MAX. */
  recentes: string[];
  /** Folder of the last export, with its trailing separator. */
  pastaExport: string;
  /** Row indices chosen for export, or null for the whole wheel. */
  exportSel: number[] | null;
}

/** The record kept in local storage; its values are read unchecked. */
export interface SavedSession {
  params?: ParamsDto;
  options?: Options;
  tema?: Tema;
  recentes?: string[];
  pastaExport?: string;
  painel?: Painel;
  historico?: HistoryEntry[];
}

export type Action =
  | { type: 'snap'; snap: Snapshot; agora?: string }
  | { type: 'samples'; samples: Sample[] }
  /** The empty key empties the stack. */
  | { type: 'abrir'; dialogo: DialogId | '' }
  | { type: 'empilhar'; dialogo: DialogId }
  | { type: 'remover'; dialogo: DialogId }
  | { type: 'fechar' }
  | { type: 'exportar'; sel: number[] | null }
  | { type: 'exportado'; caminho: string; n: number }
  | { type: 'erroGravar'; msg: string; caminho: string }
  | { type: 'tema'; tema: Tema }
  | { type: 'aviso'; aviso: Notice | null }
  | { type: 'painel'; painel: Painel }
  | { type: 'limparHistorico' }
  | { type: 'grafico'; reiniciar: boolean };

export const HISTORY_MAX = 100;
export const RECENT_MAX = 10;

export function paramsKey(p: ParamsDto): string {
  return `${p.v}/${p.k}/${p.t}/${p.m}`;
}

// The saved record is read back value by value: a value of the wrong kind (a
// hand-edited or damaged record) falls back as a missing one does, and a bad
// entry of a list is dropped with the good ones kept, so it cannot stop the page.
const isText = (x: unknown): x is string => typeof x === 'string';
// Every count the page saves came from the host as a whole number the page
// holds exactly; a larger one (1e300, Number.MAX_VALUE) was never written by it.
const isCount = (x: unknown): x is number => Number.isSafeInteger(x) && (x as number) >= 0;
/**
 * The longest wheel a run can leave: the parameters allow at most 120
 * million formations, and neither the rule (one game per uncovered
 * formation) nor the annealing (which only shrinks) goes beyond one game each.
 */
const MAX_WHEEL = 120_000_000;
const isWheelLen = (x: unknown): x is number => isCount(x) && x <= MAX_WHEEL;
const oneOf = <T extends string>(values: readonly T[], x: unknown): x is T => values.includes(x as T);

const PAINEIS = ['evolucao', 'dezenas', 'historico'] as const satisfies readonly Painel[];
const TEMAS = ['claro', 'escuro', 'sistema'] as const satisfies readonly Tema[];
/** The host's phase labels and run mode labels (no mode: the empty text), as a snapshot carries them. */
const PHASES = ['Início', 'Construindo', 'Reduzindo', 'Annealing', 'Validando', 'Concluído', 'Interrompido'] as const;
const MODES = ['', 'Regra do Ostrand', 'Regra + annealing', 'Continuar'] as const;

/**
 * The key of a parameter set the host accepts, as paramsKey writes it: no
 * leading zeros, 3 <= v <= 64, 1 <= k < v, 1 <= t <= k and t <= m < v.
 */
function isParamsKey(x: unknown): x is string {
  if (!isText(x)) return false;
  const parts = /^([1-9]\d?)\/([1-9]\d?)\/([1-9]\d?)\/([1-9]\d?)$/.exec(x);
  if (!parts) return false;
  const [v, k, t, m] = parts.slice(1).map(Number);
  return v >= 3 && v <= 64 && k < v && t <= k && t <= m && m < v;
}

/** A moment as the page writes it: an ISO 8601 text in UTC that Date gives back unchanged. */
function isMoment(x: unknown): x is string {
  if (!isText(x) || x.length > 27) return false;
  const date = new Date(x);
  return !Number.isNaN(date.getTime()) && date.toISOString() === x;
}

/**
 * A saved history entry with every field of its kind, rebuilt in the
 * record's order; else null. Its texts must be those the page writes: any
 * other text (a long one, one with bidirectional controls that reads as
 * another parameter set) comes from a damaged or hand-edited record.
 */
export function historyEntry(x: unknown): HistoryEntry | null {
  if (typeof x !== 'object' || x === null || Array.isArray(x)) return null;
  const e = x as Record<keyof HistoryEntry, unknown>;
  if (!isMoment(e.quando) || !isParamsKey(e.params) || !oneOf(MODES, e.modo) || !oneOf(PHASES, e.fase)) return null;
  if (!isWheelLen(e.jogos) || typeof e.valido !== 'boolean' || !isCount(e.tempoMs) || !isCount(e.semente)) return null;
  if (e.limite !== null && !isCount(e.limite)) return null;
  const { quando, params, modo, fase, jogos, valido, tempoMs, semente, limite } = e;
  return { quando, params, modo, fase, jogos, valido, tempoMs, semente, limite };
}

const listOf = <T>(x: unknown, keep: (item: unknown) => T | null, max: number): T[] =>
  Array.isArray(x)
    ? x
        .map(keep)
        .filter((item): item is T => item !== null)
        .slice(0, max)
    : [];

export function initialState(saved: SavedSession = {}): StoreState {
  return {
    snap: null,
    samples: [],
    dialogos: [],
    erroGravar: null,
    aviso: null,
    painel: oneOf(PAINEIS, saved.painel) ? saved.painel : 'evolucao',
    historico: listOf(saved.historico, historyEntry, HISTORY_MAX),
    graficoDesde: 0,
    tema: oneOf(TEMAS, saved.tema) ? saved.tema : 'sistema',
    recentes: listOf(saved.recentes, (k) => (isParamsKey(k) ? k : null), RECENT_MAX),
    pastaExport: isText(saved.pastaExport) ? saved.pastaExport : '',
    exportSel: null,
  };
}
