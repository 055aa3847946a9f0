// Clipboard text: the shell's clipboard plug-in, else the browser's.
import { inShell, invoke } from './invoke';

export async function readClipboard(): Promise<string> {
  if (!inShell()) return navigator.clipboard.readText();
  const text = await invoke<string | null>('plugin:clipboard-manager|read_text');
  return text ?? '';
}

export async function writeClipboard(text: string): Promise<void> {
  if (!inShell()) return navigator.clipboard.writeText(text);
  await invoke('plugin:clipboard-manager|write_text', { text });
}
