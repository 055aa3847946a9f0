import { useStore } from '../../store';
import { Panel } from '../../ui';
import { CHART_TABS } from './chartTabs';
import { EvolutionChart } from './EvolutionChart';
import { HistoryView } from './HistoryView';
import { NumbersChart } from './NumbersChart';

/** The tabbed chart panel: evolution, numbers and history. */
export function ChartPanel() {
  const { s, d } = useStore();
  const n = s.historico.length;
  return (
    <Panel className="chart">
      <div className="legend">
        <div className="abas" role="tablist">
          {CHART_TABS.map((t) => (
            <button
              key={t.id}
              type="button"
              role="tab"
              aria-selected={s.painel === t.id}
              className={s.painel === t.id ? 'aba on' : 'aba'}
              data-tab={t.id}
              onClick={() => d({ type: 'painel', painel: t.id })}
            >
              {t.label}
              {t.id === 'historico' && n > 0 && <span className="aba-n">{n}</span>}
            </button>
          ))}
        </div>
        <div className="legend-right">
          {s.painel === 'evolucao' && (
            <>
              <span>
                <i className="lg-total" />
                TOTAL
              </span>
              <span>
                <i className="lg-best" />
                Melhor
              </span>
            </>
          )}
          {s.painel === 'historico' && n > 0 && (
            <span className="link lg-clear" role="button" onClick={() => d({ type: 'limparHistorico' })}>
              Limpar histórico
            </span>
          )}
        </div>
      </div>
      {s.painel === 'dezenas' ? <NumbersChart /> : s.painel === 'historico' ? <HistoryView /> : <EvolutionChart />}
    </Panel>
  );
}
