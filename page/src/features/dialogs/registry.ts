// The dialog key -> component map the stack renders from. Typed over every
// key, so a key without its screen does not compile. Only the stack imports
// it: a dialog that opens another dispatches the key, never the component.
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
import type { DialogId, DialogProps } from './ids';

export const dialogRegistry: { readonly [K in DialogId]: ComponentType<DialogProps> } = {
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
