// The dialog key -> component map the stack renders from. A screen adds its
// entry here (one import, one line) when it exists.
import type { ComponentType } from 'react';
import { AboutDialog } from '../about/AboutDialog';
import { ClearDialog } from '../confirm/ClearDialog';
import { ExitConfirmDialog } from '../confirm/ExitConfirmDialog';
import { ExitingDialog } from '../confirm/ExitingDialog';
import { StoppingDialog } from '../confirm/StoppingDialog';
import { ExportDialog } from '../export/ExportDialog';
import { SaveErrorDialog } from '../export/SaveErrorDialog';
import { HitsDialog } from '../hits/HitsDialog';
import { KeysDialog } from '../keys/KeysDialog';
import { OptionsDialog } from '../options/OptionsDialog';
import { ParamsDialog } from '../params/ParamsDialog';
import { TableDialog } from '../table/TableDialog';
import { UpdateDialog } from '../updates/UpdateDialog';
import { WhatsNewDialog } from '../updates/WhatsNewDialog';
import type { DialogId } from './ids';

export type { DialogId } from './ids';

export interface DialogProps {
  /** True only for the top dialog of the stack (also read by useDialogActive). */
  active: boolean;
}

export type DialogComponent = ComponentType<DialogProps>;

export const dialogRegistry: { readonly [K in DialogId]?: DialogComponent } = {
  parametros: ParamsDialog,
  opcoes: OptionsDialog,
  tabela: TableDialog,
  acertos: HitsDialog,
  exportar: ExportDialog,
  erroGravar: SaveErrorDialog,
  limpar: ClearDialog,
  sair: ExitConfirmDialog,
  saindo: ExitingDialog,
  parando: StoppingDialog,
  teclas: KeysDialog,
  sobre: AboutDialog,
  atualizar: UpdateDialog,
  novidades: WhatsNewDialog,
};

/** Whether a key has a screen to show; a key without one is never stacked. */
export function hasDialog(id: DialogId): boolean {
  return dialogRegistry[id] !== undefined;
}
