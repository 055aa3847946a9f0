// The texts of the about dialog that follow the update state.
import type { UpdateState } from '../updates/updateState';

/** The status line under the header; "" shows none. */
export function aboutStatus(u: Pick<UpdateState, 'fase' | 'versao' | 'pct' | 'erro' | 'verificado'>): string {
  switch (u.fase) {
    case 'procurando':
      return 'Procurando atualizações…';
    case 'baixando':
      return `Baixando a versão ${u.versao}… ${u.pct}%`;
    case 'pronta':
    case 'instalando':
      return `A versão ${u.versao} está pronta para instalar.`;
    case 'erro':
      return `Não foi possível procurar: ${u.erro}`;
    case 'parado':
      return u.verificado ? 'Você está com a versão mais recente.' : '';
  }
}

/**
 * A release's publication time (Unix seconds) as a local date, "01/05/2024";
 * a time no date can show (beyond some 275,000 years either way) is shown as
 * a missing one.
 */
export function releaseDate(seconds: number | null): string {
  if (seconds === null) return '';
  const date = new Date(seconds * 1000);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleDateString('pt-BR');
}
