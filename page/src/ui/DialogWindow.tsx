import { useEffect, useRef, type CSSProperties, type ReactNode } from 'react';
import { useDialogActive } from './dialogActive';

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
}

const length = (x: number | string | undefined) => (typeof x === 'number' ? `${x}px` : x);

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
}: DialogWindowProps) {
  const stackActive = useDialogActive();
  const isActive = active ?? stackActive;
  const win = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  useEffect(() => {
    close.current = onClose;
  });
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
  }, [isActive, closable]);

  // Keys go to the dialog, not to whatever had the focus behind it.
  useEffect(() => {
    const el = win.current;
    if (el && !el.contains(document.activeElement)) el.focus({ preventScroll: true });
  }, []);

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
