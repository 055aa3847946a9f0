import { describe, expect, it } from 'vitest';
import { actions } from '../actions/actions';
import { keyLines } from './keyLines';

describe('keyLines', () => {
  it('lists the actions in their own order, the table keys, and Alt+X last', () => {
    expect(keyLines(actions).map((l) => `${l.key} ${l.label}`)).toEqual([
      'Ins Parâmetros',
      'Shift+Ins Trocar parâmetros',
      'F9 Regra do Ostrand',
      'F8 Regra + annealing',
      'F5 Parar',
      'F6 Continuar',
      'Tab Tabela',
      'Shift+Tab Acertos',
      'F2 Exportar',
      'Alt+L Limpar',
      'Alt+M Marcar fechamento',
      'Alt+T Restaurar marcado',
      'F1 Teclas',
      'O Ordinais na tabela',
      'Ctrl+C Copiar seleção',
      'Ctrl+Shift+C Copiar tudo',
      'F3 Próximo destacado',
      'Ctrl+G Ir para linha ou ordinal',
      'Alt+X Sair',
    ]);
  });

  it('follows a change of the action table', () => {
    const changed = actions.map((a) => (a.id === 'table' ? { ...a, label: 'Jogos', tecla: 'F4' } : a));
    expect(keyLines(changed)).toContainEqual({ key: 'F4', label: 'Jogos' });
  });
});
