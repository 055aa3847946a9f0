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

// The saved record's values are taken as they are; only a value of the wrong
// kind (a hand-edited or damaged record) falls back, so it cannot stop the page.
const isText = (x: unknown): x is string => typeof x === 'string';

export function initialState(saved: SavedSession = {}): StoreState {
  return {
    snap: null,
    samples: [],
    dialogos: [],
    erroGravar: null,
    aviso: null,
    painel: isText(saved.painel) ? (saved.painel as Painel) : 'evolucao',
    historico: Array.isArray(saved.historico) ? (saved.historico as HistoryEntry[]) : [],
    graficoDesde: 0,
    tema: isText(saved.tema) ? (saved.tema as Tema) : 'sistema',
    recentes: Array.isArray(saved.recentes) ? (saved.recentes as string[]) : [],
    pastaExport: isText(saved.pastaExport) ? saved.pastaExport : '',
    exportSel: null,
  };
}
