// The lines of the export dialog's preview: the start of the file the save
// would write, for the whole wheel or for the rows chosen in the table.
import type { ExportFormat } from '../../host/types';

/** Games the preview shows; with more it ends with "…". */
export const PREVIEW_GAMES = 4;

/** Lines of a host text; the empty text has none. */
export function splitLines(text: string): string[] {
  return text === '' ? [] : text.split(/\r?\n/);
}

/**
 * The whole wheel's header rewritten for a selection: the TXT header's game
 * count becomes the selection's; the CSV header names only columns.
 */
export function selectionHeader(header: string, format: ExportFormat, count: number): string {
  return format === 'Txt' ? header.replace(/ \d+ jogos$/, ` ${count} jogos`) : header;
}

/** The chosen rows as the file will hold them: the host gives them blank-separated. */
export function selectionRows(rowsText: string, format: ExportFormat): string[] {
  const rows = splitLines(rowsText);
  return format === 'Csv' ? rows.map((r) => r.replace(/ /g, ';')) : rows;
}

export interface PreviewDeps {
  exportPreview(format: ExportFormat, lines: number): Promise<string>;
  rowsText(indices: number[]): Promise<string>;
}

/** The header and the first games, of the selection when there is one (rows ascending). */
export async function previewLines(
  deps: PreviewDeps,
  format: ExportFormat,
  selection: number[] | null,
): Promise<string[]> {
  if (!selection) return splitLines(await deps.exportPreview(format, PREVIEW_GAMES + 1));
  const [head, rows] = await Promise.all([
    deps.exportPreview(format, 1),
    deps.rowsText(selection.slice(0, PREVIEW_GAMES)),
  ]);
  return [selectionHeader(head, format, selection.length), ...selectionRows(rows, format)];
}
