import { useEffect, useRef, type CSSProperties, type ReactNode } from 'react';
import { useDialogActive } from './dialogActive';
import { useLatest } from './useLatest';

export interface DialogWindowProps {
  title: string;
  /** px, or a CSS length text. */
  width: number | string;
  height?: number | string;
  /** Without it the dialog cannot be closed: no close box, no Escape, no backdrop. */
  onClose?: () => void;
  footer?: ReactNode;
  children?: ReactNode;
  appMark?: boolean;
  bodyClass?: string;
  /** A narrower activity than the stack's (a dialog with sub-dialogs of its own). */
  active?: boolean;
  /** The dialog puts the focus on its own control once it can (the table's rows): it opens on the window. */
  ownFocus?: boolean;
}

const length = (x: number | string | undefined) => (typeof x === 'number' ? `${x}px` : x);

const CONTROLS = 'input:not([type=hidden]), textarea, select, button, a[href], [tabindex]:not([tabindex="-1"])';

function canFocus(el: HTMLElement): boolean {
  return !(el as HTMLButtonElement).disabled && el.closest('[inert]') === null;
}

/**
 * Where a dialog starts: the first control of its body (a form's first
 * field), else the primary button of its footer, else any enabled button
 * there, else the window itself (the close box is never the start).
 */
function startFocus(win: HTMLElement): HTMLElement {
  const first = (root: Element | null, selector: string) =>
    [...(root?.querySelectorAll<HTMLElement>(selector) ?? [])].find(canFocus);
  const body = win.querySelector(':scope > .dlg-title ~ :not(.dlg-footer)');
  const footer = win.querySelector(':scope > .dlg-footer');
  return first(body, CONTROLS) ?? first(footer, '.btn-primary') ?? first(footer, 'button') ?? win;
}

export function DialogWindow({
  title,
  width,
  height,
  onClose,
  footer,
  children,
  appMark = false,
  bodyClass = 'win-body',
  active,
  ownFocus = false,
}: DialogWindowProps) {
  const stackActive = useDialogActive();
  const isActive = active ?? stackActive;
  const win = useRef<HTMLDivElement>(null);
  const close = useLatest(onClose);
  const closable = onClose !== undefined;

  useEffect(() => {
    if (!isActive || !closable) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      // an open context menu takes Escape for itself
      if (document.querySelector('.ctx')) return;
      e.preventDefault();
      e.stopPropagation();
      close.current?.();
    };
    // capture: Escape reaches the dialog before any control inside it
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [isActive, closable, close]);

  // Keys go to the dialog, not to whatever had the focus behind it: to the
  // control a dialog gives the focus itself, else to its first control.
  useEffect(() => {
    const el = win.current;
    if (el && !el.contains(document.activeElement)) (ownFocus ? el : startFocus(el)).focus({ preventScroll: true });
    // eslint-disable-next-line react-hooks/exhaustive-deps -- where a dialog opens is decided once
  }, []);

  // A dialog that comes back on top (the one above it closed, taking the
  // focused control with it) takes the focus back where it was.
  const lastFocus = useRef<HTMLElement | null>(null);
  useEffect(() => {
    const el = win.current;
    if (!el) return;
    const onFocus = (e: FocusEvent) => {
      if (e.target instanceof HTMLElement) lastFocus.current = e.target;
    };
    el.addEventListener('focusin', onFocus);
    return () => el.removeEventListener('focusin', onFocus);
  }, []);
  const wasActive = useRef(isActive);
  useEffect(() => {
    const back = isActive && !wasActive.current;
    wasActive.current = isActive;
    const el = win.current;
    if (!back || !el || el.contains(document.activeElement)) return;
    const last = lastFocus.current;
    const target = last && el.contains(last) && canFocus(last) ? last : startFocus(el);
    target.focus({ preventScroll: true });
  }, [isActive]);

  const style: CSSProperties = { width: length(width), height: length(height) };
  return (
    <div
      className="dlg-backdrop"
      // a dialog under the top one keeps its state but not the focus
      inert={!stackActive}
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onClose?.();
      }}
    >
      <div ref={win} className="dlg" role="dialog" aria-modal="true" aria-label={title} tabIndex={-1} style={style}>
        <div className={appMark ? 'dlg-title with-mark' : 'dlg-title'}>
          {appMark && <span className="app-mark">Z</span>}
          <span className="dlg-title-text one-line">{title}</span>
          {onClose && (
            <button type="button" className="dlg-close" title="Fechar (Esc)" aria-label="Fechar" onClick={onClose}>
              <svg width={10} height={10} viewBox="0 0 10 10" aria-hidden="true" focusable="false">
                <path d="M0.5 0.5l9 9M9.5 0.5l-9 9" stroke="currentColor" strokeWidth={1} />
              </svg>
            </button>
          )}
        </div>
        <div className={bodyClass}>{children}</div>
        {footer !== undefined && <div className="dlg-footer">{footer}</div>}
      </div>
    </div>
  );
}
