// What the script does to the document before and beside the first render:
// browser behaviour that does not belong in a desktop program is turned off.
import type { KeyLike } from './features/actions/actions';

/** The page's own menus open from the same event; the browser's never does. */
export function suppressContextMenu(doc: Document = document): void {
  doc.addEventListener('contextmenu', (e) => e.preventDefault());
}

function markFields(node: Element): void {
  const fields = node.matches('input, textarea') ? [node] : Array.from(node.querySelectorAll('input, textarea'));
  for (const f of fields) if (!f.hasAttribute('autocomplete')) f.setAttribute('autocomplete', 'off');
}

/** No form history in any input or text area, also those added later. */
export function installAutocompleteOff(doc: Document = document): MutationObserver {
  markFields(doc.documentElement);
  const observer = new MutationObserver((records) => {
    for (const r of records) for (const n of r.addedNodes) if (n instanceof Element) markFields(n);
  });
  observer.observe(doc.documentElement, { childList: true, subtree: true });
  return observer;
}

const SUPPRESSED = new Set(['p', 'f', 'u', 's', 'j', 'h', 'r']);

/** Print, find, view source, save, downloads, history and reload. */
export function isSuppressedShortcut(e: Pick<KeyLike, 'key' | 'ctrlKey' | 'altKey'>): boolean {
  return e.ctrlKey && !e.altKey && e.key.length === 1 && SUPPRESSED.has(e.key.toLowerCase());
}

export function suppressBrowserShortcuts(target: Window = window): void {
  target.addEventListener(
    'keydown',
    (e) => {
      if (isSuppressedShortcut(e)) e.preventDefault();
    },
    true,
  );
}
