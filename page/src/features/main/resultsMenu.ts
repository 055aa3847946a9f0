// The results column's own context menu.
import { errorText } from '../../host';
import type { StoreContextValue } from '../../store';
import type { MenuItem } from '../../ui';
import { actionById, isEnabled } from '../actions/actions';
import { CHART_TABS } from './chartTabs';
import { statisticsText } from './results';

export const RESULTS_MENU_WIDTH = 232;

export function resultsMenu(ctx: StoreContextValue, writeClipboard: (text: string) => Promise<void>): MenuItem[] {
  const { s, d } = ctx;
  const snap = s.snap;
  const copy = async () => {
    if (!snap) return;
    try {
      await writeClipboard(statisticsText(snap));
      d({ type: 'aviso', aviso: { texto: 'Estatísticas copiadas', icone: 'ok' } });
    } catch (e) {
      d({ type: 'aviso', aviso: { texto: errorText(e), icone: 'erro' } });
    }
  };
  return [
    { label: 'Copiar estatísticas', icon: 'copy', onClick: () => void copy() },
    {
      label: 'Marcar fechamento',
      icon: 'mark',
      key: 'Alt+M',
      off: !isEnabled('mark', snap),
      onClick: () => actionById('mark')?.run(ctx),
    },
    { sep: true },
    ...CHART_TABS.map((t): MenuItem => ({
      label: t.label,
      icon: s.painel === t.id ? 'check' : undefined,
      onClick: () => d({ type: 'painel', painel: t.id }),
    })),
    { sep: true },
    {
      label: 'Reiniciar gráfico',
      off: s.painel !== 'evolucao',
      onClick: () => d({ type: 'grafico', reiniciar: true }),
    },
    { label: 'Limpar histórico', off: s.historico.length === 0, onClick: () => d({ type: 'limparHistorico' }) },
  ];
}
