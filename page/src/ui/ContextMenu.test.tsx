// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ContextMenu, type MenuItem } from './ContextMenu';
import { ContextMenuHost } from './ContextMenuHost';
import { DialogWindow } from './DialogWindow';
import { fieldHistory, fieldUndoKey, textFieldEntries, textFieldAt, type MenuDeps } from './textFieldMenu';
import { patient } from '../test/waits';

afterEach(cleanup);

describe('ContextMenu', () => {
  function InDialog({ items, onDialogClose }: { items: MenuItem[]; onDialogClose: () => void }) {
    const [menu, setMenu] = useState(true);
    return (
      <DialogWindow title="Tabela" width={960} onClose={onDialogClose}>
        <p>fora</p>
        {menu && <ContextMenu x={10} y={10} items={items} onClose={() => setMenu(false)} />}
      </DialogWindow>
    );
  }

  it('Escape closes the menu and leaves the dialog open', () => {
    const onDialogClose = vi.fn();
    render(<InDialog items={[{ label: 'Copiar' }]} onDialogClose={onDialogClose} />);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
    expect(onDialogClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onDialogClose).toHaveBeenCalledTimes(1);
  });

  it('runs a clicked item then closes; an off item, a separator and a submenu item do not close it', () => {
    const run = vi.fn();
    const onClose = vi.fn();
    render(
      <ContextMenu
        x={0}
        y={0}
        head="Jogo 3"
        onClose={onClose}
        items={[
          { label: 'Desligado', off: true, onClick: run },
          { sep: true },
          { label: 'Mais', sub: <span>painel</span> },
          { label: 'Copiar', key: 'Ctrl+C', onClick: run },
        ]}
      />,
    );
    fireEvent.click(screen.getByText('Desligado'));
    fireEvent.click(screen.getByRole('separator'));
    fireEvent.click(screen.getByText('Mais'));
    expect(screen.getByText('painel')).toBeTruthy();
    // a click inside the panel does not reach its item
    fireEvent.click(screen.getByText('painel'));
    expect(run).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
    // moving onto a plain item closes the open submenu
    fireEvent.mouseEnter(screen.getByText('Copiar').parentElement!);
    expect(screen.queryByText('painel')).toBeNull();
    fireEvent.click(screen.getByText('Copiar'));
    expect(run).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('closes on a mouse-down outside it, and keeps the focus with keepFocus', () => {
    const onClose = vi.fn();
    render(
      <>
        <p>fora</p>
        <ContextMenu x={0} y={0} keepFocus onClose={onClose} items={[{ label: 'Copiar' }]} />
      </>,
    );
    expect(fireEvent.mouseDown(screen.getByText('Copiar'))).toBe(false);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByText('fora'));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('text field entries', () => {
  const field = (html: string, select?: [number, number]) => {
    document.body.innerHTML = html;
    const el = textFieldAt(document.body.firstElementChild)!;
    if (select) el.setSelectionRange(...select);
    return el;
  };
  const deps = (clip = ''): MenuDeps & { log: string[] } => {
    const log: string[] = [];
    return {
      log,
      writeClipboard: async (t) => void log.push(`write ${t}`),
      readClipboard: async () => clip,
      command: (name, value) => (log.push(value === undefined ? name : `${name} ${value}`), true),
    };
  };
  const shape = (items: MenuItem[]) => items.map((i) => (i.sep ? '-' : `${i.label}${i.off ? ' (off)' : ''}`));

  it.each([
    [
      'an editable field with a selection',
      '<input value="12 34">',
      [0, 2],
      ['Desfazer', 'Refazer', '-', 'Recortar', 'Copiar', 'Colar', '-', 'Selecionar tudo'],
    ],
    ['a read-only field', '<input readonly value="12">', [0, 2], ['Copiar', '-', 'Selecionar tudo']],
    ['a disabled text area', '<textarea disabled>12</textarea>', [0, 1], ['Copiar', '-', 'Selecionar tudo']],
    [
      'a password field',
      '<input type="password" value="abc">',
      [0, 3],
      ['Desfazer', 'Refazer', '-', 'Recortar (off)', 'Copiar (off)', 'Colar', '-', 'Selecionar tudo'],
    ],
    [
      'an empty field',
      '<input type="search">',
      undefined,
      ['Desfazer', 'Refazer', '-', 'Recortar (off)', 'Copiar (off)', 'Colar', '-', 'Selecionar tudo (off)'],
    ],
  ] as const)('%s', (_n, html, select, expected) => {
    expect(shape(textFieldEntries(field(html, select as [number, number] | undefined), deps()))).toEqual(expected);
  });

  it('is offered only for text kinds of input', () => {
    for (const type of ['checkbox', 'range', 'button', 'file'])
      expect(textFieldAt(field(`<input type="${type}">`))).toBeNull();
    expect(textFieldAt(field('<input type="Email">'))).not.toBeNull();
  });

  const click = (items: MenuItem[], label: string) => {
    const item = items.find((i) => !i.sep && i.label === label);
    if (!item || item.sep) throw new Error(label);
    item.onClick?.();
  };

  it('cuts only after the text is on the clipboard, and restores the taken selection first', async () => {
    const el = field('<input value="01 02 03">', [3, 5]);
    const d = deps();
    const items = textFieldEntries(el, d);
    el.setSelectionRange(0, 0);
    click(items, 'Recortar');
    await vi.waitFor(() => expect(d.log).toEqual(['write 02', 'delete']), patient);
    expect([el.selectionStart, el.selectionEnd]).toEqual([3, 5]);
  });

  it('pastes the clipboard text as typing, and nothing when it is empty', async () => {
    const full = deps('07');
    click(textFieldEntries(field('<input value="x">'), full), 'Colar');
    await vi.waitFor(() => expect(full.log).toEqual(['insertText 07']), patient);
    const empty = deps('');
    click(textFieldEntries(field('<input value="x">'), empty), 'Colar');
    await new Promise((r) => setTimeout(r, 0));
    expect(empty.log).toEqual([]);
  });
});

describe('ContextMenuHost', () => {
  it('offers the field entries in a text field, nothing in an element with its own menu or elsewhere', () => {
    render(
      <>
        <input aria-label="busca" defaultValue="05" />
        <div data-menu-proprio>
          <input aria-label="linha" defaultValue="07" />
        </div>
        <p>texto</p>
        <ContextMenuHost />
      </>,
    );
    expect(fireEvent.contextMenu(screen.getByLabelText('linha'))).toBe(true);
    expect(fireEvent.contextMenu(screen.getByText('texto'))).toBe(true);
    expect(screen.queryByRole('menu')).toBeNull();
    expect(fireEvent.contextMenu(screen.getByLabelText('busca'), { clientX: 30, clientY: 40 })).toBe(false);
    expect(document.activeElement).toBe(screen.getByLabelText('busca'));
    expect(screen.getByRole('menu').style.width).toBe('210px');
    expect(screen.getAllByRole('menuitem').map((i) => i.textContent)).toEqual([
      'DesfazerCtrl+Z',
      'RefazerCtrl+Y',
      'RecortarCtrl+X',
      'CopiarCtrl+C',
      'ColarCtrl+V',
      'Selecionar tudoCtrl+A',
    ]);
  });
});

describe('undo keys in text fields', () => {
  const field = (html: string) => {
    document.body.innerHTML = html;
    return document.body.firstElementChild!;
  };
  const mods = { ctrlKey: true, shiftKey: false, altKey: false, metaKey: false };
  it.each([
    ['Ctrl+Z undoes', '<input>', { key: 'z' }, 'undo'],
    ['Ctrl+Shift+Z redoes', '<textarea></textarea>', { key: 'Z', shiftKey: true }, 'redo'],
    ['Ctrl+Y redoes', '<input type="number">', { key: 'y' }, 'redo'],
    ['Ctrl+Shift+Y is not a key of the field', '<input>', { key: 'Y', shiftKey: true }, null],
    ['Z without Ctrl types', '<input>', { key: 'z', ctrlKey: false }, null],
    ['Ctrl+Alt+Z is not undo', '<input>', { key: 'z', altKey: true }, null],
    ['a read-only field has nothing to undo', '<input readonly>', { key: 'z' }, null],
    ['a check box is no text field', '<input type="checkbox">', { key: 'z' }, null],
    ['outside a field the key is left alone', '<div tabindex="0"></div>', { key: 'z' }, null],
  ] as const)('%s', (_name, html, over, expected) => {
    expect(fieldUndoKey({ ...mods, ...over, target: field(html) })).toBe(expected);
  });

  it('runs the editing command on the focused field and takes the key from the browser', () => {
    // each step changes the field, as the web view's own step would
    const exec = vi.fn(() => (fireEvent.input(screen.getByLabelText('campo')), true));
    document.execCommand = exec;
    render(
      <>
        <input aria-label="campo" defaultValue="15" />
        <ContextMenuHost />
      </>,
    );
    expect(fireEvent.keyDown(screen.getByLabelText('campo'), { key: 'z', ctrlKey: true })).toBe(false);
    expect(fireEvent.keyDown(screen.getByLabelText('campo'), { key: 'y', ctrlKey: true })).toBe(false);
    expect(exec.mock.calls.map((c) => (c as unknown[])[0])).toEqual(['undo', 'redo']);
  });
});

describe("one field's undo history", () => {
  // The page's history holds an older edit of `other`, a field elsewhere; `step` says which field each step changes.
  function setUp(step: (name: string) => 'field' | 'other' | null) {
    document.body.innerHTML = '<input id="f" value="15"><input id="o" value="x">';
    const field = document.getElementById('f') as HTMLInputElement;
    const other = document.getElementById('o') as HTMLInputElement;
    const log: string[] = [];
    const command = (name: string) => {
      log.push(name);
      const target = step(name);
      if (target === null) return false;
      (target === 'field' ? field : other).dispatchEvent(new Event('input', { bubbles: true }));
      if (target === 'other') other.focus();
      return true;
    };
    field.focus();
    field.setSelectionRange(1, 2);
    return { field, log, command };
  }

  it.each<[string, (name: string) => 'field' | 'other' | null, string[]]>([
    ['keeps a step that changed the field', () => 'field', ['undo']],
    ['does nothing more when nothing is left anywhere', () => null, ['undo']],
    ['takes back a step that went to another field', () => 'other', ['undo', 'redo']],
  ])('%s', (_name, step, expected) => {
    const { field, log, command } = setUp(step);
    fieldHistory(field, 'undo', command);
    expect(log).toEqual(expected);
    expect(document.activeElement).toBe(field);
    expect([field.selectionStart, field.selectionEnd]).toEqual([1, 2]);
  });

  it('takes back a redo that went to another field with an undo', () => {
    const { field, log, command } = setUp(() => 'other');
    fieldHistory(field, 'redo', command);
    expect(log).toEqual(['redo', 'undo']);
  });
});
