import type { HitsProgress } from '../../host/types';
import { SCANNING_HINT, SCANNING_TITLE, scanProgress } from './hitsText';

export function HitsScanning({
  progress,
  formations,
  onCancel,
}: {
  progress: HitsProgress;
  formations: number;
  onCancel: () => void;
}) {
  const p = scanProgress(progress, formations);
  return (
    <>
      <div className="hits-scan-head">
        <span className="hits-scan-title">{SCANNING_TITLE}</span>
        <span className="hits-scan-count" data-testid="hits-progress">
          {p.text}
        </span>
      </div>
      <div className="hits-scan-bar" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={p.percent}>
        <div style={{ width: `${p.percent}%` }} />
      </div>
      <div className="hits-scan-foot">
        <span>{SCANNING_HINT}</span>
        <button type="button" className="btn btn-secondary" onClick={onCancel}>
          Cancelar
        </button>
      </div>
    </>
  );
}
