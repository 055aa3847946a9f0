import type { ReactNode } from 'react';
import { formatInt, formatMemory } from '../../format/formats';
import type { Preview } from '../../host/types';
import { ErrorBox } from '../../ui';
import { AutoFitText } from '../main/AutoFitText';
import { formationsLabel, sentenceLine, type FieldTexts } from './fields';

/** The message row: an error, else the guarantee sentence; the "Recentes" button sits at its right. */
export function MessageRow({
  message,
  preview,
  children,
}: {
  message: string | null;
  preview: Preview | null;
  children: ReactNode;
}) {
  return (
    <div className="pd-msg">
      <div className="pd-msg-text">
        {message ? (
          <ErrorBox>{message}</ErrorBox>
        ) : (
          <span className="pd-sentence">{preview ? sentenceLine(preview.sentence) : ''}</span>
        )}
      </div>
      {children}
    </div>
  );
}

// An invalid set of two-digit fields counts up to C(99,49) formations, 29
// digits: the values shrink to show every digit on one line.
const VALUE_FS = 22;
const MIN_VALUE_FS = 10;

export function PreviewCells({ texts, preview, bad }: { texts: FieldTexts; preview: Preview | null; bad: boolean }) {
  const value = bad ? 'pd-cell-value bad' : 'pd-cell-value';
  const formations = preview ? formatInt(preview.formations) : '-';
  const memory = preview ? formatMemory(preview.memory_bytes) : '-';
  return (
    <div className="pd-cells">
      <div className="pd-cell">
        <span className="pd-cell-label">{formationsLabel(texts)}</span>
        <div className={value} data-testid="formacoes" title={formations}>
          <AutoFitText max={VALUE_FS} min={MIN_VALUE_FS}>
            {formations}
          </AutoFitText>
        </div>
      </div>
      <div className="pd-cell">
        <span className="pd-cell-label">Memória estimada</span>
        <div className={value} data-testid="memoria" title={memory}>
          <AutoFitText max={VALUE_FS} min={MIN_VALUE_FS}>
            {memory}
          </AutoFitText>
        </div>
      </div>
    </div>
  );
}
