// Every change of the store goes through storeReducer.
import type { DialogId } from '../features/dialogs/ids';
import { formatInt } from '../format/formats';
import type { Snapshot } from '../host/types';
import { sameValue } from './sameValue';
import { HISTORY_MAX, RECENT_MAX, paramsKey, type Action, type HistoryEntry, type StoreState } from './state';

const RULE_ONLY = 'Regra do Ostrand';

export function historyEntry(n: Snapshot, quando: string): HistoryEntry {
  return {
    quando,
    params: paramsKey(n.params),
    modo: n.mode,
    fase: n.phase,
    jogos: n.wheel_len,
    valido: n.complete && !n.invalid,
    tempoMs: n.elapsed_ms,
    semente: n.options.seed,
    limite: n.options.auto_stop && n.mode !== RULE_ONLY ? n.options.time_limit_secs : null,
  };
}

function withSnapshot(s: StoreState, n: Snapshot, agora: string | undefined): StoreState {
  const p = s.snap;
  const key = paramsKey(n.params);
  const recentes =
    s.recentes[0] === key ? s.recentes : [key, ...s.recentes.filter((k) => k !== key)].slice(0, RECENT_MAX);
  const started = n.running && (p === null || !p.running);
  const ended = p !== null && p.running && !n.running && n.wheel_len > 0;
  return {
    ...s,
    recentes,
    graficoDesde: started ? 0 : s.graficoDesde,
    historico: ended
      ? [historyEntry(n, agora ?? new Date().toISOString()), ...s.historico].slice(0, HISTORY_MAX)
      : s.historico,
    snap: n,
  };
}

/** The path up to and including its last separator ("" without one). */
export function folderOf(path: string): string {
  return path.slice(0, Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

const without = (list: DialogId[], ...keys: DialogId[]) => list.filter((d) => !keys.includes(d));

export function storeReducer(s: StoreState, a: Action): StoreState {
  switch (a.type) {
    case 'snap':
      // An idle poll brings the same record again: nothing to change, nothing to render.
      return s.snap !== null && sameValue(s.snap, a.snap) ? s : withSnapshot(s, a.snap, a.agora);
    case 'samples':
      return sameValue(s.samples, a.samples) ? s : { ...s, samples: a.samples };
    case 'abrir':
      return { ...s, dialogos: a.dialogo ? [a.dialogo] : [], exportSel: null };
    case 'empilhar':
      return s.dialogos.includes(a.dialogo) ? s : { ...s, dialogos: [...s.dialogos, a.dialogo] };
    case 'remover':
      return { ...s, dialogos: without(s.dialogos, a.dialogo) };
    case 'fechar': {
      const top = s.dialogos[s.dialogos.length - 1];
      return { ...s, dialogos: s.dialogos.slice(0, -1), exportSel: top === 'exportar' ? null : s.exportSel };
    }
    case 'exportar':
      return { ...s, dialogos: [...without(s.dialogos, 'exportar'), 'exportar'], exportSel: a.sel };
    case 'exportado':
      return {
        ...s,
        pastaExport: folderOf(a.caminho),
        exportSel: null,
        dialogos: without(s.dialogos, 'exportar', 'erroGravar'),
        aviso: { texto: `${formatInt(a.n)} jogos gravados em ${a.caminho}`, icone: 'ok' },
      };
    case 'erroGravar':
      return {
        ...s,
        erroGravar: { msg: a.msg, caminho: a.caminho },
        dialogos: s.dialogos.includes('erroGravar') ? s.dialogos : [...s.dialogos, 'erroGravar'],
      };
    case 'tema':
      return { ...s, tema: a.tema };
    case 'aviso':
      return { ...s, aviso: a.aviso };
    case 'painel':
      return { ...s, painel: a.painel };
    case 'limparHistorico':
      return { ...s, historico: [] };
    case 'grafico':
      return a.reiniciar ? { ...s, graficoDesde: s.snap?.elapsed_ms ?? 0 } : s;
    default: {
      const never: never = a;
      return never;
    }
  }
}
