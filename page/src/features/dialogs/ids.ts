// Every dialog key the page knows, and what the stack hands each dialog. The
// registry maps every key to its component; nothing else may be put on the
// stack.

export const DIALOG_IDS = [
  'parametros',
  'opcoes',
  'tabela',
  'acertos',
  'exportar',
  'erroGravar',
  'limpar',
  'sair',
  'saindo',
  'parando',
  'teclas',
  'sobre',
  'atualizar',
  'novidades',
] as const;

export type DialogId = (typeof DIALOG_IDS)[number];

export interface DialogProps {
  /** True only for the top dialog of the stack (also read by useDialogActive). */
  active: boolean;
}
