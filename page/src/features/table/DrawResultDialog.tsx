// "Acertos na conferência": how many games reach each hit count of the draw.
import type { CheckDraw } from '../../host/types';
import { formatInt } from '../../format/formats';
import { DialogWindow } from '../../ui';
import { checkedLine, hitsLines } from './texts';

interface Props {
  conf: CheckDraw;
  sorteadas: readonly number[];
  onIrPremiados(): void;
  onFechar(): void;
}

export function DrawResultDialog({ conf, sorteadas, onIrPremiados, onFechar }: Props) {
  const footer = (
    <>
      <button
        type="button"
        className="btn btn-secondary foot-left"
        disabled={conf.best_rows.length === 0}
        onClick={onIrPremiados}
      >
        Ir aos premiados ({formatInt(conf.best_rows.length)})
      </button>
      <button type="button" className="btn btn-primary" autoFocus onClick={onFechar}>
        OK
      </button>
    </>
  );
  return (
    <DialogWindow title="Acertos na conferência" width={560} onClose={onFechar} footer={footer}>
      <div>
        <div className="res-best">Maior acerto: {conf.best}</div>
        <div className="res-line">{checkedLine(sorteadas, conf.by_hits)}</div>
      </div>
      <div className="res-list">
        {hitsLines(conf.by_hits, conf.best).map((l) => (
          <div key={l.h} className={l.best ? 'res-row best' : 'res-row'}>
            <span className="res-label">{l.label}</span>
            <span className="num">{l.count}</span>
            <span className="num dim-700">{l.share}</span>
            <span className="res-bar">
              <span style={{ width: `${l.fill * 100}%` }} />
            </span>
          </div>
        ))}
      </div>
    </DialogWindow>
  );
}
