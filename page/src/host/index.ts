// The page's only door to the host.
export { api, appVersion, janelaPronta } from './api';
export type { Api } from './api';
export { inShell, invoke, invokeRead, isWindows, listen } from './invoke';
export { errorText, parseAnswer, setTransport } from './bridge';
export type { Transport } from './bridge';
export * from './window';
export { readClipboard, writeClipboard } from './clipboard';
export { documentsDir, joinPath, saveFileDialog, type FileFilter } from './files';
export { addHtmlClasses, revealWindow, waitForStableSize } from './reveal';
export type * from './types';
