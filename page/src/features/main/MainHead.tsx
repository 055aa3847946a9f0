import { formatDuration, paramsTitle } from '../../format/formats';
import type { Snapshot } from '../../host/types';

/** Title, guarantee sentence, phase and mode tags and the clock. */
export function MainHead({ snap }: { snap: Snapshot }) {
  return (
    <div className="main-head">
      <h1>{paramsTitle(snap.params)}</h1>
      <span className="desc">{snap.preview.sentence}</span>
      <div className="right">
        {snap.running ? (
          <span className="tag tag-accent phase-tag">
            <i className="phase-dot" />
            {snap.phase}
          </span>
        ) : (
          <span className="tag tag-neutral phase-tag">{snap.phase}</span>
        )}
        {snap.mode && <span className={snap.running ? 'tag tag-outline' : 'tag tag-neutral'}>{snap.mode}</span>}
        <span className={snap.phase === 'Início' ? 'clock idle' : 'clock'} data-testid="relogio">
          {formatDuration(snap.elapsed_ms)}
        </span>
      </div>
    </div>
  );
}
