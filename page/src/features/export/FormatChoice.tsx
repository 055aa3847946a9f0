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
            <input type="radio" name="export-format" checked={format === f} onChange={() => onChange(f)} />
            {label}
          </label>
        ))}
      </div>
    </div>
  );
}
