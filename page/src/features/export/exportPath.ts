// Where the export goes: the path proposed at opening, its ending when the
// format changes, and the save dialog's filter.
import type { FileFilter } from '../../host';
import type { ExportFormat } from '../../host/types';

/** The save dialog's one filter for the format. */
export function saveFilter(format: ExportFormat): FileFilter {
  return format === 'Txt' ? { name: 'Texto', extensions: ['txt'] } : { name: 'CSV', extensions: ['csv'] };
}

/**
 * A path ending in one of the two formats' endings (any letter case) takes
 * the chosen one's; any other ending is the user's and stays.
 */
export function withFormatEnding(path: string, format: ExportFormat): string {
  return path.replace(/\.(txt|csv)$/i, format === 'Txt' ? '.TXT' : '.CSV');
}

export interface PathDeps {
  defaultExportName(format: ExportFormat): Promise<string>;
  documentsDir(): Promise<string | null>;
  joinPath(folder: string, name: string): Promise<string>;
}

/**
 * The path proposed at opening: the default name in the last export's
 * folder, else in the documents folder, else bare. Fails only when the host
 * cannot name the file.
 */
export async function proposedPath(deps: PathDeps, lastFolder: string): Promise<string> {
  const name = await deps.defaultExportName('Txt');
  const folder = lastFolder || ((await deps.documentsDir()) ?? '');
  if (!folder) return name;
  return deps.joinPath(folder, name).catch(() => name);
}
