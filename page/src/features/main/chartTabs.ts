import type { Painel } from '../../store';

/** The chart panel's tabs, in order. */
export const CHART_TABS: readonly { id: Painel; label: string }[] = [
  { id: 'evolucao', label: 'Evolução' },
  { id: 'dezenas', label: 'Dezenas' },
  { id: 'historico', label: 'Histórico' },
];
