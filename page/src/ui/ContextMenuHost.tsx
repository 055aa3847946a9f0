import { useEffect, useState } from 'react';
import { readClipboard, writeClipboard } from '../host';
import { ContextMenu, type MenuItem } from './ContextMenu';
import {
  fieldHistory,
  fieldUndoKey,
  selectionEntries,
  textFieldAt,
  textFieldEntries,
  type MenuDeps,
} from './textFieldMenu';

const deps: MenuDeps = {
  writeClipboard,
  readClipboard,
  command: (name, value) => document.execCommand(name, false, value),
};

interface Open {
  x: number;
  y: number;
  items: MenuItem[];
}

/** The page-wide context menu of text fields and selected text, and the fields' undo keys. */
export function ContextMenuHost() {
  const [menu, setMenu] = useState<Open | null>(null);
  useEffect(() => {
    const onMenu = (e: MouseEvent) => {
      const target = e.target;
      if (!(target instanceof Node)) return;
      const el = target instanceof Element ? target : target.parentElement;
      if (el?.closest('[data-menu-proprio]')) return;
      const field = textFieldAt(el);
      let items: MenuItem[];
      if (field) {
        field.focus();
        items = textFieldEntries(field, deps);
      } else {
        items = selectionEntries(target, deps);
      }
      if (items.length === 0) return;
      e.preventDefault();
      setMenu({ x: e.clientX, y: e.clientY, items });
    };
    document.addEventListener('contextmenu', onMenu);
    return () => document.removeEventListener('contextmenu', onMenu);
  }, []);
  // The keys of the menu's "Desfazer" and "Refazer", in every text field.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const command = e.defaultPrevented ? null : fieldUndoKey(e);
      const field = textFieldAt(e.target);
      if (!command || !field) return;
      e.preventDefault();
      fieldHistory(field, command, deps.command);
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  if (!menu) return null;
  return <ContextMenu x={menu.x} y={menu.y} items={menu.items} width={210} keepFocus onClose={() => setMenu(null)} />;
}
