import { useEffect, useState } from 'react';
import { api } from '../../host';
import type { ExportFormat } from '../../host/types';
import { previewLines } from './exportPreview';

/**
 * The preview for the current format and selection. An answer for an older
 * state is dropped, and a failed request leaves the previous preview.
 */
export function useExportPreview(format: ExportFormat, selection: number[] | null, count: number): string[] {
  const [lines, setLines] = useState<string[]>([]);
  useEffect(() => {
    let current = true;
    previewLines(api, format, selection)
      .then((l) => current && setLines(l))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [format, selection, count]);
  return lines;
}
