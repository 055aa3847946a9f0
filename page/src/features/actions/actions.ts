// Everything the user can do from the sidebar or a key.
import { api } from '../../host';
import type { ActionId, EnabledActions, Snapshot, Suggestion } from '../../host/types';
import { formatInt } from '../../format/formats';
import type { StoreContextValue } from '../../store';
import type { DialogId } from '../dialogs/ids';
import type { IconName } from '../../ui';

export type Grupo = 'Cálculo' | 'Fechamento' | 'Configuração' | 'Rodapé' | 'Oculto';

export interface ActionDef {
  /** Also the key of the snapshot's enabled flags and of tooltip_for. */
  id: ActionId;
  label: string;
  /** Key hint of the sidebar; may be empty. */
  tecla: string;
  /** Longer key text for the keys list. */
  teclaLonga?: string;
  /** The keyCombo text that triggers the action. */
  combo?: string;
  icon: IconName;
  grupo: Grupo;
  run(ctx: StoreContextValue): void;
}

export const EXIT_EVENT = 'zelmor:sair';

const open = (dialogo: DialogId) => (ctx: StoreContextValue) => ctx.d({ type: 'abrir', dialogo });

export const actions: readonly ActionDef[] = [
  {
    id: 'run_rule',
    label: 'Regra do Ostrand',
    tecla: 'F9',
    combo: 'F9',
    icon: 'play',
    grupo: 'Cálculo',
    run: (ctx) => void ctx.exec(() => api.start('Rule')),
  },
  {
    id: 'run_full',
    label: 'Regra + annealing',
    tecla: 'F8',
    combo: 'F8',
    icon: 'flame',
    grupo: 'Cálculo',
    run: (ctx) => void ctx.exec(() => api.start('Full')),
  },
  {
    id: 'stop',
    label: 'Parar',
    tecla: 'F5',
    combo: 'F5',
    icon: 'stop',
    grupo: 'Cálculo',
    run: (ctx) =>
      void ctx.exec(async () => {
        await api.stop();
        ctx.d({ type: 'empilhar', dialogo: 'parando' });
      }),
  },
  {
    id: 'continue_run',
    label: 'Continuar',
    tecla: 'F6',
    combo: 'F6',
    icon: 'cont',
    grupo: 'Cálculo',
    run: (ctx) => void ctx.exec(() => api.start('Continue')),
  },
  { id: 'table', label: 'Tabela', tecla: 'Tab', combo: 'Tab', icon: 'table', grupo: 'Fechamento', run: open('tabela') },
  {
    id: 'hits',
    label: 'Acertos',
    tecla: '⇧Tab',
    teclaLonga: 'Shift+Tab',
    combo: 'Shift+Tab',
    icon: 'hits',
    grupo: 'Fechamento',
    run: open('acertos'),
  },
  {
    id: 'export',
    label: 'Exportar',
    tecla: 'F2',
    combo: 'F2',
    icon: 'exp',
    grupo: 'Fechamento',
    run: open('exportar'),
  },
  {
    id: 'mark',
    label: 'Marcar',
    tecla: 'Alt+M',
    combo: 'Alt+m',
    icon: 'mark',
    grupo: 'Fechamento',
    run: (ctx) =>
      void ctx.exec(async () => {
        const n = await api.mark();
        ctx.d({ type: 'aviso', aviso: { texto: `Fechamento marcado (${formatInt(n)} jogos)`, icone: 'marca' } });
      }),
  },
  {
    id: 'restore',
    label: 'Restaurar marcado',
    tecla: 'Alt+T',
    combo: 'Alt+t',
    icon: 'rest',
    grupo: 'Fechamento',
    run: (ctx) =>
      void ctx.exec(async () => {
        const n = await api.restore();
        ctx.d({ type: 'aviso', aviso: { texto: `Marcado restaurado (${formatInt(n)} jogos)`, icone: 'marca' } });
      }),
  },
  {
    id: 'clear',
    label: 'Limpar',
    tecla: 'Alt+L',
    combo: 'Alt+l',
    icon: 'clear',
    grupo: 'Fechamento',
    run: (ctx) =>
      void ctx.exec(async () => {
        if (!(await api.clearNeedsConfirm())) await api.clear();
        else ctx.d({ type: 'abrir', dialogo: 'limpar' });
      }),
  },
  {
    id: 'params',
    label: 'Parâmetros',
    tecla: 'Ins',
    combo: 'Insert',
    icon: 'par',
    grupo: 'Configuração',
    run: open('parametros'),
  },
  {
    id: 'swap_params',
    label: 'Trocar parâmetros',
    tecla: '⇧Ins',
    teclaLonga: 'Shift+Ins',
    combo: 'Shift+Insert',
    icon: 'swap',
    grupo: 'Configuração',
    run: (ctx) => void ctx.exec(() => api.swapParams()),
  },
  { id: 'options', label: 'Opções', tecla: '', icon: 'opt', grupo: 'Configuração', run: open('opcoes') },
  { id: 'keys', label: 'Teclas', tecla: 'F1', combo: 'F1', icon: 'keys', grupo: 'Rodapé', run: open('teclas') },
  { id: 'about', label: 'Sobre', tecla: '', icon: 'info', grupo: 'Rodapé', run: open('sobre') },
  {
    id: 'exit',
    label: 'Sair',
    tecla: 'Alt+X',
    combo: 'Alt+x',
    icon: 'x',
    grupo: 'Oculto',
    run: () => void window.dispatchEvent(new Event(EXIT_EVENT)),
  },
];

/** The groups the sidebar shows, in order. */
export const SIDEBAR_GROUPS: readonly Grupo[] = ['Cálculo', 'Fechamento', 'Configuração', 'Rodapé'];

export function actionById(id: ActionId): ActionDef | undefined {
  return actions.find((a) => a.id === id);
}

/** The actions the snapshot has no flag for: always enabled once a snapshot exists. */
const ALWAYS: readonly Exclude<ActionId, keyof EnabledActions>[] = ['keys', 'about', 'exit'];

function hasFlag(id: ActionId): id is keyof EnabledActions {
  return !ALWAYS.some((a) => a === id);
}

export function isEnabled(id: ActionId, snap: Snapshot | null): boolean {
  if (!snap) return false;
  // a flag the host left out counts as enabled, like an action without one
  return hasFlag(id) && Object.hasOwn(snap.enabled, id) ? snap.enabled[id] : true;
}

const SUGGESTED: Record<Suggestion, ActionId | null> = { RunFull: 'run_full', Stop: 'stop', None: null };

/** The action the sidebar highlights. */
export function suggestedAction(suggested: Suggestion | undefined): ActionId | null {
  return suggested ? SUGGESTED[suggested] : null;
}

export interface KeyLike {
  key: string;
  /** The physical key, for keys the web view leaves unidentified. */
  code: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

/**
 * The key's name. WebKitGTK reports some keys as "Unidentified" (Shift+Tab
 * arrives as the keysym ISO_Left_Tab, which it cannot name), so those are
 * named by their physical key: "Tab", "KeyM" as "m", "Digit1" as "1".
 */
function keyName(e: KeyLike): string {
  if (e.key !== 'Unidentified' && e.key !== '') return e.key;
  const letter = /^Key([A-Z])$/.exec(e.code);
  if (letter) return letter[1];
  const digit = /^Digit([0-9])$/.exec(e.code);
  if (digit) return digit[1];
  return e.code || e.key;
}

/** "Alt+m", "Shift+Insert", "F9". */
export function keyCombo(e: KeyLike): string {
  const parts: string[] = [];
  if (e.ctrlKey) parts.push('Ctrl');
  if (e.altKey) parts.push('Alt');
  if (e.shiftKey) parts.push('Shift');
  const name = keyName(e);
  parts.push(name.length === 1 ? name.toLowerCase() : name);
  return parts.join('+');
}

const ALWAYS_PREVENTED = new Set(['F1', 'F2', 'F3', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10']);

export interface KeyDecision {
  /** Whether the browser's default is prevented. */
  prevent: boolean;
  /** The action to run, if any. */
  run: ActionDef | null;
}

/** What a key press that reached the window does. */
export function decideGlobalKey(e: KeyLike, snap: Snapshot | null, dialogOpen: boolean): KeyDecision {
  const fkey = ALWAYS_PREVENTED.has(keyName(e));
  const combo = keyCombo(e);
  const action = actions.find((a) => a.combo === combo) ?? null;
  if (dialogOpen) {
    const run = action?.id === 'stop' && isEnabled('stop', snap) ? action : null;
    return { prevent: fkey, run };
  }
  if (!action) return { prevent: fkey, run: null };
  return { prevent: true, run: isEnabled(action.id, snap) ? action : null };
}
