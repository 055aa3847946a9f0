// The entries of the page-wide context menu: the editing entries of a text
// field, or "Copiar" for selected text.
import type { MenuItem } from './ContextMenu';

export type TextField = HTMLInputElement | HTMLTextAreaElement;

// An input's type reads "text" when the attribute is missing or unknown.
const TEXT_TYPES = new Set(['text', 'search', 'url', 'email', 'tel', 'password', 'number']);

export interface MenuDeps {
  writeClipboard(text: string): Promise<void>;
  readClipboard(): Promise<string>;
  /** The document's editing command, so the field's own undo history records it; false when it could not run. */
  command(name: 'undo' | 'redo' | 'delete' | 'insertText', value?: string): boolean;
}

/**
 * Undoes or redoes one step of `field`. The web view keeps one undo history
 * for the whole page: an undo past the start of this field's edits undid an
 * earlier edit of another field instead (often of a dialog long closed,
 * where nothing shows it), and the next redo went to that edit, so each
 * undo with nothing left cost a redo. A step that did not change this field
 * is taken back at once, with the field's focus and selection.
 */
export function fieldHistory(field: TextField, name: 'undo' | 'redo', command: MenuDeps['command']): void {
  let own = false;
  const seen = (e: Event) => {
    if (e.target === field) own = true;
  };
  const { start, end } = selectionOf(field);
  document.addEventListener('input', seen, true);
  let ran: boolean;
  try {
    ran = command(name);
  } finally {
    document.removeEventListener('input', seen, true);
  }
  if (!ran || own) return;
  command(name === 'undo' ? 'redo' : 'undo');
  field.focus();
  if (start === null || end === null) return;
  try {
    field.setSelectionRange(start, end);
  } catch {
    // a field type without selection ranges keeps its own caret
  }
}

/** The text field the pointer is over, when it is one of an editable kind. */
export function textFieldAt(target: EventTarget | null): TextField | null {
  if (!(target instanceof Element)) return null;
  const el = target.closest('input, textarea');
  if (el instanceof HTMLTextAreaElement) return el;
  if (el instanceof HTMLInputElement && TEXT_TYPES.has(el.type)) return el;
  return null;
}

/**
 * The editing command of an undo or redo key typed in an editable text
 * field: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo. WebKitGTK gives these
 * keys no default in a field, so the page runs the same commands as the
 * menu's "Desfazer" and "Refazer"; elsewhere they replace the default.
 */
export function fieldUndoKey(
  e: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey' | 'target'>,
): 'undo' | 'redo' | null {
  if (!e.ctrlKey || e.altKey || e.metaKey) return null;
  const field = textFieldAt(e.target);
  if (!field || field.readOnly || field.disabled) return null;
  const key = e.key.toLowerCase();
  if (key === 'z') return e.shiftKey ? 'redo' : 'undo';
  if (key === 'y' && !e.shiftKey) return 'redo';
  return null;
}

function selectionOf(field: TextField): { start: number | null; end: number | null } {
  try {
    return { start: field.selectionStart, end: field.selectionEnd };
  } catch {
    return { start: null, end: null };
  }
}

const ignore = () => {};

export function textFieldEntries(field: TextField, deps: MenuDeps): MenuItem[] {
  const { start, end } = selectionOf(field);
  const hasSelection = start !== null && end !== null && end > start;
  const secret = field instanceof HTMLInputElement && field.type === 'password';
  const editable = !field.readOnly && !field.disabled;
  const chosen = () => (hasSelection ? field.value.slice(start, end) : '');
  const restore = () => {
    field.focus();
    if (start === null || end === null) return;
    try {
      field.setSelectionRange(start, end);
    } catch {
      // a field type without selection ranges keeps its own caret
    }
  };

  const items: MenuItem[] = [];
  if (editable) {
    items.push(
      {
        label: 'Desfazer',
        icon: 'undo',
        key: 'Ctrl+Z',
        onClick: () => (restore(), fieldHistory(field, 'undo', deps.command)),
      },
      {
        label: 'Refazer',
        icon: 'redo',
        key: 'Ctrl+Y',
        onClick: () => (restore(), fieldHistory(field, 'redo', deps.command)),
      },
      { sep: true },
      {
        label: 'Recortar',
        icon: 'cut',
        key: 'Ctrl+X',
        off: !hasSelection || secret,
        // the text goes only once it is safely on the clipboard
        onClick: () =>
          void deps
            .writeClipboard(chosen())
            .then(() => (restore(), deps.command('delete')))
            .catch(ignore),
      },
    );
  }
  items.push({
    label: 'Copiar',
    icon: 'copy',
    key: 'Ctrl+C',
    off: !hasSelection || secret,
    onClick: () => void deps.writeClipboard(chosen()).catch(ignore),
  });
  if (editable) {
    items.push({
      label: 'Colar',
      icon: 'paste',
      key: 'Ctrl+V',
      onClick: () =>
        void deps
          .readClipboard()
          .then((text) => {
            if (text === '') return;
            restore();
            deps.command('insertText', text);
          })
          .catch(ignore),
    });
  }
  items.push(
    { sep: true },
    {
      label: 'Selecionar tudo',
      icon: 'selAll',
      key: 'Ctrl+A',
      off: field.value === '',
      onClick: () => {
        field.focus();
        field.select();
      },
    },
  );
  return items;
}

/** "Copiar" when the window's selection holds the node under the pointer. */
export function selectionEntries(target: Node, deps: Pick<MenuDeps, 'writeClipboard'>): MenuItem[] {
  const sel = window.getSelection();
  const text = sel?.toString() ?? '';
  if (!sel || text === '' || !sel.containsNode(target, true)) return [];
  return [
    { label: 'Copiar', icon: 'copy', key: 'Ctrl+C', onClick: () => void deps.writeClipboard(text).catch(ignore) },
  ];
}
