// The page's only door to the host.
export { api, appVersion, janelaPronta } from './api';
export type { Api } from './api';
export { inShell, invoke, invokeExact, invokeRead, isWindows, listen } from './invoke';
export { errorText, INVALID_ANSWER, parseAnswer, parseExactAnswer, setTransport } from './bridge';
export { U64_MAX, type Count } from './exactJson';
export type { Transport } from './bridge';
export * from './window';
export { readClipboard, writeClipboard } from './clipboard';
export { documentsDir, joinPath, saveFileDialog, type FileFilter } from './files';
export { addHtmlClasses, revealWindow, waitForStableSize } from './reveal';
export type * from './types';
