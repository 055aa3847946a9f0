import { PREVIEW_GAMES } from './exportPreview';

export function ExportPreview({ lines, count }: { lines: string[]; count: number }) {
  return (
    <div>
      <div className="exp-preview-label">Prévia</div>
      <pre className="exp-preview" data-testid="export-preview">
        {lines.map((l, i) => (
          <div key={i} className={i === 0 ? 'head' : undefined}>
            {l}
          </div>
        ))}
        {count > PREVIEW_GAMES && <div className="more">…</div>}
      </pre>
    </div>
  );
}
