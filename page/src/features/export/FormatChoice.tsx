import type { ExportFormat } from '../../host/types';

const FORMATS: readonly [ExportFormat, string][] = [
  ['Txt', 'Texto (.TXT)'],
  ['Csv', 'CSV · uma dezena por coluna'],
];

export function FormatChoice({ format, onChange }: { format: ExportFormat; onChange: (f: ExportFormat) => void }) {
  return (
    <div>
      <span className="field">Formato</span>
      <div className="seg" role="radiogroup" aria-label="Formato">
        {FORMATS.map(([f, label]) => (
          <label key={f} className="seg-opt" data-format={f}>
            {/* a click, not a change: choosing the chosen format again still rewrites the path's ending */}
            <input type="radio" name="export-format" checked={format === f} readOnly onClick={() => onChange(f)} />
            {label}
          </label>
        ))}
      </div>
    </div>
  );
}
