import type { ReactNode } from 'react';
import { formatInt, formatMemory } from '../../format/formats';
import type { Preview } from '../../host/types';
import { ErrorBox } from '../../ui';
import { formationsLabel, sentenceLine, type FieldTexts } from './fields';

/** The message row: an error, else the guarantee sentence; the "Recentes" button sits at its right. */
export function MessageRow({ message, preview, children }: { message: string | null; preview: Preview | null; children: ReactNode }) {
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

export function PreviewCells({ texts, preview, bad }: { texts: FieldTexts; preview: Preview | null; bad: boolean }) {
  const value = bad ? 'pd-cell-value bad' : 'pd-cell-value';
  const formations = preview ? formatInt(preview.formations) : '-';
  const memory = preview ? formatMemory(preview.memory_bytes) : '-';
  return (
    <div className="pd-cells">
      <div className="pd-cell">
        <span className="pd-cell-label">{formationsLabel(texts)}</span>
        <span className={value} data-testid="formacoes" title={formations}>
          {formations}
        </span>
      </div>
      <div className="pd-cell">
        <span className="pd-cell-label">Memória estimada</span>
        <span className={value} data-testid="memoria" title={memory}>
          {memory}
        </span>
      </div>
    </div>
  );
}
