import type { HitsResult } from '../../host/types';
import { Icon } from '../../ui';
import { hitsRows, resultHeading } from './hitsText';

export function HitsResultView({ result, t }: { result: HitsResult; t: number }) {
  return (
    <>
      <div className="hits-heading">{resultHeading(result)}</div>
      <div className="hits-list scroll-min">
        {hitsRows(result, t).map((r) => (
          <div key={r.hits} className="hits-row" data-hits={r.hits}>
            <span className="hits-label">{r.label}</span>
            <span className="hits-count">{r.count}</span>
            <span className="hits-share">{r.share}</span>
            <span className={r.ok ? 'hits-bar' : 'hits-bar low'}>
              <span style={{ width: `${r.fill * 100}%` }} />
            </span>
          </div>
        ))}
      </div>
      {result.guarantee_ok ? (
        <div className="ok-box hits-verdict" role="status">
          <Icon name="check" size={16} stroke={2} />
          <div>{result.message}</div>
        </div>
      ) : (
        <div className="hits-verdict err-box" role="alert">
          <Icon name="alert" size={16} />
          <div>{result.message}</div>
        </div>
      )}
    </>
  );
}
