// The shell's services for choosing where a file goes: the user's documents
// folder, the joining of a folder and a file name, and the native save-file
// dialog. Outside the shell there is no folder and no dialog.
import { inShell, invoke } from './invoke';

export interface FileFilter {
  name: string;
  /** Without the dot. */
  extensions: string[];
}

/** The user's documents folder, or null when the system names none (or outside the shell). */
export async function documentsDir(): Promise<string | null> {
  if (!inShell()) return null;
  try {
    return await invoke<string>('plugin:path|resolve_directory', { directory: 'Document' });
  } catch {
    return null;
  }
}

/** The folder and the file name joined with the system's separator. */
export function joinPath(folder: string, name: string): Promise<string> {
  return invoke<string>('plugin:path|join', { paths: [folder, name] });
}

/** The path the user chose in the native save dialog, or null when cancelled (always outside the shell). */
export async function saveFileDialog(defaultPath: string, filters: FileFilter[]): Promise<string | null> {
  if (!inShell()) return null;
  return invoke<string | null>('plugin:dialog|save', { defaultPath, filters });
}
