// One wrapper per host command, with the host's exact argument keys. Each
// answers what the command answers and fails with its error text unchanged.
import { invoke, invokeExact, invokeRead } from './invoke';
import type {
  ActionId,
  CheckDraw,
  ExportFormat,
  HitsProgress,
  HitsResult,
  MachineInfo,
  Options,
  ParamsDto,
  Preview,
  RowsPage,
  RunMode,
  Sample,
  Snapshot,
  SystemReading,
  TableLayout,
  TableQuery,
  UpdateInfo,
} from './types';

export const api = {
  restaurarSessao: (p: ParamsDto, o: Options) => invoke<null>('restaurar_sessao', { p, o }),
  maquina: () => invoke<MachineInfo>('maquina'),
  leituraSistema: () => invoke<SystemReading>('leitura_sistema'),
  snapshot: () => invokeExact<Snapshot>('snapshot'),
  samples: () => invoke<Sample[]>('samples'),
  tooltip: (id: ActionId) => invoke<string>('tooltip_for', { id }),
  previewParams: (p: ParamsDto) => invokeExact<Preview>('preview_params', { p }),
  setParams: (p: ParamsDto) => invoke<null>('set_params', { p }),
  swapParams: () => invoke<null>('swap_params'),
  setOptions: (o: Options) => invoke<null>('set_options', { o }),
  newSeed: () => invoke<number>('new_seed'),
  start: (mode: RunMode) => invoke<null>('start', { mode }),
  stop: () => invoke<null>('stop'),
  shutdownAndExit: () => invoke<null>('shutdown_and_exit'),
  clearNeedsConfirm: () => invoke<boolean>('clear_needs_confirm'),
  clear: () => invoke<null>('clear'),
  mark: () => invoke<number>('mark'),
  restore: () => invoke<number>('restore'),
  rows: (offset: number, limit: number, query: TableQuery) => invokeExact<RowsPage>('rows', { offset, limit, query }),
  /** `rows`, its answer's text given to `read` instead of parsed. */
  rowsPage: <T>(offset: number, limit: number, query: TableQuery, read: (text: string) => T) =>
    invokeRead('rows', { offset, limit, query }, read),
  countWith: (dezena: number) => invoke<number>('count_with', { dezena }),
  nextWith: (dezena: number, from: number, forward: boolean) =>
    invoke<number | null>('next_with', { dezena, from, forward }),
  /** An ordinal of up to 64 bits, sent with all its digits. */
  findOrdinal: (ordinal: bigint) => invoke<number | null>('find_ordinal', { ordinal }),
  frequency: () => invoke<number[]>('frequency'),
  checkDraw: (draw: number[]) => invoke<CheckDraw>('check_draw', { draw }),
  layoutFor: (v: number, px: number) => invoke<TableLayout>('layout_for', { v, px }),
  rowsText: (indices: number[]) => invoke<string>('rows_text', { indices }),
  hits: () => invoke<HitsResult | null>('hits'),
  hitsProgress: () => invoke<HitsProgress>('hits_progress'),
  hitsCancel: () => invoke<null>('hits_cancel'),
  defaultExportName: (format: ExportFormat) => invoke<string>('default_export_name', { format }),
  exportPreview: (format: ExportFormat, lines: number) => invoke<string>('export_preview', { format, lines }),
  exportText: (format: ExportFormat) => invoke<string>('export_text', { format }),
  export: (path: string, format: ExportFormat) => invoke<number>('export', { path, format }),
  exportRows: (path: string, format: ExportFormat, indices: number[]) =>
    invoke<number>('export_rows', { path, format, indices }),
  updateCheck: (lang: string) => invoke<UpdateInfo | null>('update_check', { lang }),
  updateDownload: () => invoke<null>('update_download'),
  /** Never answers when it succeeds: the process ends with the installer's start. */
  updateInstall: () => invoke<null>('update_install'),
};

export type Api = typeof api;

/** Commands without a wrapper of their own. */
export const appVersion = () => invoke<string>('app_version');
export const janelaPronta = () => invoke<null>('janela_pronta');
