// Operations on the page's own window. Outside the shell they do nothing,
// except closing, which falls back to the browser's window close.
import { useEffect } from 'react';
import { useLatest } from '../ui/useLatest';
import { inShell, invoke, listen } from './invoke';

export const WINDOW_LABEL = 'main';
/** Shell events of the page's window. */
export const RESIZE_EVENT = 'zelmor://resize';
export const CLOSE_REQUESTED_EVENT = 'zelmor://close-requested';

function windowCommand<T = null>(command: string, extra: Record<string, unknown> = {}): Promise<T> {
  return invoke<T>(`plugin:window|${command}`, { label: WINDOW_LABEL, ...extra });
}

export function minimizeWindow(): void {
  if (inShell()) void windowCommand('minimize').catch(() => undefined);
}

export function toggleMaximize(): void {
  if (inShell()) void windowCommand('toggle_maximize').catch(() => undefined);
}

/** The window goes away without a close request. */
export function closeWindow(): void {
  if (inShell()) void windowCommand('destroy').catch(() => undefined);
  else window.close();
}

export function showWindow(): Promise<null> {
  return windowCommand('show');
}

export function innerSize(): Promise<{ width: number; height: number }> {
  return windowCommand('inner_size');
}

export function isMaximized(): Promise<boolean> {
  return windowCommand<boolean>('is_maximized');
}

export function setBackgroundColor(color: string): Promise<void> {
  return Promise.allSettled([
    windowCommand('set_background_color', { value: color }),
    invoke('plugin:webview|set_webview_background_color', { label: WINDOW_LABEL, value: color }),
  ]).then(() => undefined);
}

/**
 * A left-button press on a drag region: the first press moves the window,
 * the second of a double click toggles the maximized state. Deciding on the
 * press (not on dblclick) keeps a double click from toggling twice, since
 * the drag grabs the pointer and may swallow the release.
 */
export function dragRegionPress(e: { button: number; detail: number }): void {
  if (!inShell() || e.button !== 0) return;
  const command = e.detail === 2 ? 'internal_toggle_maximize' : 'start_dragging';
  void windowCommand(command).catch(() => undefined);
}

/** Colour text the shell accepts: "#" and six hexadecimal digits. */
export function isSixDigitHex(color: string): boolean {
  return /^#[0-9a-f]{6}$/i.test(color);
}

/** The root element's page colour, handed to the window so no other colour flashes. */
export function applyWindowBackground(): Promise<void> {
  if (!inShell()) return Promise.resolve();
  const color = getComputedStyle(document.documentElement).getPropertyValue('--color-bg').trim();
  if (!isSixDigitHex(color)) return Promise.resolve();
  return setBackgroundColor(color);
}

/** Keeps the "maximized" class of the root element and the callback in step with the window. */
export function useMaximized(callback: (maximized: boolean) => void): void {
  const cb = useLatest(callback);
  useEffect(() => {
    if (!inShell()) return;
    let live = true;
    const read = () =>
      isMaximized()
        .then((m) => {
          if (!live) return;
          document.documentElement.classList.toggle('maximized', m);
          cb.current(m);
        })
        .catch(() => undefined);
    read();
    const stop = listen(RESIZE_EVENT, read);
    return () => {
      live = false;
      void stop.then((f) => f());
    };
  }, [cb]);
}

/** Every close request of the window is held back and the procedure runs instead. */
export function useCloseRequest(procedure: () => void): void {
  // the procedure of the last commit: a request may come before React's passive effects
  const proc = useLatest(procedure);
  useEffect(() => {
    if (!inShell()) return;
    const stop = listen(CLOSE_REQUESTED_EVENT, () => proc.current());
    return () => void stop.then((f) => f());
  }, [proc]);
}
