import { formatInt } from '../../format/formats';
import type { Snapshot } from '../../host/types';
import { Panel } from '../../ui';
import { AutoFitText } from './AutoFitText';
import { bestNote, bestText, completeNote, isComplete } from './results';

function Note({ text }: { text: string }) {
  return (
    <div className="note one-line" title={text}>
      {text}
    </div>
  );
}

/** Total, best and completeness in three large figures. */
export function BigNumbers({ snap }: { snap: Snapshot }) {
  return (
    <div className="big3">
      <Panel className="big-total">
        <div className="kicker">Total</div>
        <div className="big-row">
          <AutoFitText max={92} className={snap.total === 0 ? 'n92 dim' : 'n92'}>
            {formatInt(snap.total)}
          </AutoFitText>
          <div className="note note2">
            jogos no
            <br />
            fechamento atual
          </div>
        </div>
      </Panel>
      <Panel className="big-best">
        <div className="kicker">Melhor</div>
        <AutoFitText max={52} className={snap.best === null ? 'n52 dim' : 'n52'}>
          {bestText(snap)}
        </AutoFitText>
        <Note text={bestNote(snap)} />
      </Panel>
      <Panel className="big-complete">
        <div className="kicker">Fechamento completo</div>
        <AutoFitText max={52} className={snap.invalid ? 'n52 bad' : 'n52'}>
          {isComplete(snap) ? 'SIM' : 'NÃO'}
        </AutoFitText>
        <Note text={completeNote(snap)} />
      </Panel>
    </div>
  );
}
