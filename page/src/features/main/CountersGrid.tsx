import type { Snapshot } from '../../host/types';
import { counters } from './results';

export function CountersGrid({ snap }: { snap: Snapshot }) {
  return (
    <div className="stats">
      {counters(snap).map((c) => (
        <div key={c.label} className={c.warn ? 'warn' : undefined}>
          <div className="label">{c.label}</div>
          <div className="value" title={c.value}>
            {c.value}
          </div>
        </div>
      ))}
    </div>
  );
}
