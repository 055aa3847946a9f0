// The second lines of the confirmation dialogs.
import { formatInt } from '../../format/formats';

/** What clearing throws away: the wheel, the marked wheel, or both. */
export function clearDetail(wheel: number, marked: number): string {
  if (wheel > 0 && marked > 0)
    return `${formatInt(wheel)} jogos serão descartados, junto com o fechamento marcado (${formatInt(marked)} jogos).`;
  if (wheel > 0) return `${formatInt(wheel)} jogos serão descartados.`;
  return `O fechamento marcado (${formatInt(marked)} jogos) será descartado.`;
}

export function exitDetail(best: number | null, exported: boolean): string {
  const question = 'Parar o motor e sair?';
  if (best === null || exported) return question;
  return `${question} O melhor fechamento (${formatInt(best)} jogos) não foi exportado.`;
}

export function stoppingDetail(phase: string): string {
  return phase === 'Validando'
    ? 'Conferindo o melhor fechamento contra todas as formações.'
    : 'O motor termina o passo atual e fica com o melhor fechamento válido.';
}
