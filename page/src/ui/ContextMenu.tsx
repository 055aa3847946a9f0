import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { Icon } from './Icon';
import type { IconName } from './icons';
import { menuPosition, subPanelPlacement, SUB_WIDTH } from './menuPlacement';
import { useLatest } from './useLatest';

export type MenuItem =
  | { sep: true }
  | {
      sep?: false;
      label: string;
      icon?: IconName;
      key?: ReactNode;
      off?: boolean;
      onClick?: () => void;
      sub?: ReactNode;
    };

export interface ContextMenuProps {
  /** Window coordinates of the pointer. */
  x: number;
  y: number;
  head?: string;
  items: readonly MenuItem[];
  onClose: () => void;
  width?: number;
  /** A mouse-down inside the menu leaves the focus (and a field's selection) where it is. */
  keepFocus?: boolean;
}

const winSize = () => ({ width: window.innerWidth, height: window.innerHeight });

export function ContextMenu({ x, y, head, items, onClose, width = 248, keepFocus = false }: ContextMenuProps) {
  const box = useRef<HTMLDivElement>(null);
  const [open, setOpen] = useState<number | null>(null);
  const close = useLatest(onClose);

  // Placed on the element itself once its size is known.
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const r = el.getBoundingClientRect();
    const p = menuPosition(x, y, { width: r.width, height: r.height }, winSize());
    el.style.left = `${p.left}px`;
    el.style.top = `${p.top}px`;
  }, [x, y]);

  useEffect(() => {
    const onDown = (e: MouseEvent) => {
      if (!(e.target instanceof Node) || !box.current?.contains(e.target)) close.current();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      close.current();
    };
    window.addEventListener('mousedown', onDown);
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('mousedown', onDown);
      window.removeEventListener('keydown', onKey, true);
    };
  }, [close]);

  return (
    <div
      ref={box}
      className="ctx"
      role="menu"
      style={{ left: x, top: y, width }}
      onContextMenu={(e) => e.preventDefault()}
      onMouseDown={keepFocus ? (e) => e.preventDefault() : undefined}
    >
      {head !== undefined && <div className="ctx-head">{head}</div>}
      {items.map((item, i) =>
        item.sep ? (
          <div key={i} className="ctx-sep" role="separator" />
        ) : (
          <div
            key={i}
            role="menuitem"
            aria-disabled={item.off || undefined}
            aria-haspopup={item.sub !== undefined || undefined}
            className={`ctx-item${item.off ? ' off' : ''}${open === i ? ' open' : ''}`}
            onMouseEnter={() => setOpen(item.sub !== undefined ? i : null)}
            onClick={() => {
              if (item.off) return;
              if (item.sub !== undefined) {
                setOpen(i);
                return;
              }
              item.onClick?.();
              close.current();
            }}
          >
            <span className="ctx-ico">{item.icon && <Icon name={item.icon} size={14} />}</span>
            <span className="ctx-label one-line">{item.label}</span>
            {item.sub !== undefined ? (
              <Icon name="chevR" size={12} className="ctx-chev" />
            ) : (
              item.key !== undefined && <span className="ctx-key">{item.key}</span>
            )}
            {item.sub !== undefined && open === i && <SubPanel menu={box}>{item.sub}</SubPanel>}
          </div>
        ),
      )}
    </div>
  );
}

function SubPanel({ menu, children }: { menu: React.RefObject<HTMLDivElement | null>; children: ReactNode }) {
  const panel = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const el = panel.current;
    const itemEl = el?.parentElement;
    const menuEl = menu.current;
    if (!el || !itemEl || !menuEl) return;
    const m = menuEl.getBoundingClientRect();
    const it = itemEl.getBoundingClientRect();
    const p = subPanelPlacement({ menu: m, item: it, height: el.scrollHeight, win: winSize() });
    el.style.left = `${p.left}px`;
    el.style.top = `${p.top}px`;
    el.style.maxHeight = p.maxHeight === null ? '' : `${p.maxHeight}px`;
    el.style.overflowY = p.maxHeight === null ? '' : 'auto';
    el.style.visibility = 'visible';
  });
  return (
    <div
      ref={panel}
      className="ctx-sub scroll-min"
      style={{ width: SUB_WIDTH, visibility: 'hidden' }}
      onClick={(e) => e.stopPropagation()}
    >
      {children}
    </div>
  );
}
