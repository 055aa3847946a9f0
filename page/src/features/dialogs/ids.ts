// Every dialog key the page knows. The registry maps those whose screen
// exists to their component; nothing else may be put on the stack.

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
