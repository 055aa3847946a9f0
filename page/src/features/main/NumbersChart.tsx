import { useEffect, useState } from 'react';
import { formatInt } from '../../format/formats';
import { api } from '../../host';
import { useStore } from '../../store';
import { frequencyKey, numbersView } from './numbers';
import { ProcessingAnimation } from './ProcessingAnimation';

/** The counts of the last key asked for; an answer for an older key is dropped. */
function useFrequency(key: string): number[] | null {
  const [got, setGot] = useState<{ key: string; counts: number[] } | null>(null);
  useEffect(() => {
    let current = true;
    api
      .frequency()
      .then((counts) => current && setGot({ key, counts }))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [key]);
  return got?.counts ?? null;
}

const BAR_CLASS = { max: 'dz-barra max', min: 'dz-barra min', mid: 'dz-barra' } as const;

/** How often each number is used by the current wheel. */
export function NumbersChart() {
  const { s } = useStore();
  const snap = s.snap!;
  const counts = useFrequency(frequencyKey(snap));

  if (snap.wheel_len === 0 || !counts || counts.length === 0) {
    return (
      <div className="chart-empty">
        {snap.running ? (
          <ProcessingAnimation texto="Aguardando o fechamento…" />
        ) : (
          'Ainda sem fechamento. Tecle F9 ou F8.'
        )}
      </div>
    );
  }

  const view = numbersView(counts);
  return (
    <div className="dz-chart">
      <div className="dz-resumo">
        <span>
          <i className="sw-max" /> mais usada {formatInt(view.max)} jogos
        </span>
        <span>
          <i className="sw-min" /> menos usada {formatInt(view.min)} jogos
        </span>
        <span>média {view.meanText}</span>
        <span>diferença {formatInt(view.max - view.min)}</span>
      </div>
      <div className="dz-barras">
        {view.bars.map((b) => {
          const pct = `${(b.height * 100).toFixed(2)}%`;
          return (
            <div key={b.n} className="dz-col" title={b.tip}>
              {!view.dense && (
                <span className="dz-val" style={{ bottom: pct }}>
                  {formatInt(b.count)}
                </span>
              )}
              <div className={BAR_CLASS[b.kind]} style={{ height: pct }} />
            </div>
          );
        })}
        <div
          className="dz-media"
          style={{ bottom: `${((view.mean / view.scale) * 100).toFixed(2)}%` }}
          title={`média ${view.meanText}`}
        />
      </div>
      <div className="dz-rotulos">
        {view.bars.map((b) => (
          <span key={b.n}>{b.label ?? ''}</span>
        ))}
      </div>
    </div>
  );
}
