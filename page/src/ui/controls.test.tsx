// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BusyButton, type BusyState } from './BusyButton';
import { DialogWindow } from './DialogWindow';
import { Switch } from './Switch';

afterEach(cleanup);

describe('BusyButton', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const button = (state: BusyState, onClick = vi.fn()) => (
    <BusyButton state={state} busyLabel="Gravando…" doneLabel="Gravado" onClick={onClick}>
      Gravar
    </BusyButton>
  );
  const spinner = () => document.querySelector('.spinner');

  it('shows the spinner only once the task has been busy for 300 ms', () => {
    const { rerender } = render(button('busy'));
    expect(screen.getByRole('button').textContent).toBe('Gravando…');
    expect(screen.getByRole('button').getAttribute('aria-busy')).toBe('true');
    act(() => vi.advanceTimersByTime(299));
    expect(spinner()).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(spinner()).not.toBeNull();
    act(() => vi.advanceTimersByTime(700));
    expect(spinner()).not.toBeNull();
    // a new busy spell starts its own 300 ms
    rerender(button('idle'));
    expect(spinner()).toBeNull();
    rerender(button('busy'));
    expect(spinner()).toBeNull();
  });

  it('never shows the spinner for a task of 200 ms', () => {
    const { rerender } = render(button('busy'));
    act(() => vi.advanceTimersByTime(200));
    rerender(button('done'));
    act(() => vi.advanceTimersByTime(1000));
    expect(spinner()).toBeNull();
    expect(screen.getByRole('button').textContent).toBe('Gravado');
    expect(screen.getByRole('button').className).toContain('done');
  });

  it.each<[BusyState, number]>([
    ['idle', 1],
    ['busy', 0],
    ['done', 0],
  ])('a click in state %s calls onClick %i times', (state, calls) => {
    const onClick = vi.fn();
    render(button(state, onClick));
    fireEvent.click(screen.getByRole('button'));
    expect(onClick).toHaveBeenCalledTimes(calls);
  });
});

describe('Switch', () => {
  function Toggle() {
    const [on, setOn] = useState(false);
    return <Switch on={on} onChange={setOn} label="Parada automática" />;
  }

  it('flips on click, Space and Enter, preventing their default', () => {
    render(<Toggle />);
    const sw = screen.getByRole('switch', { name: 'Parada automática' });
    expect(sw.getAttribute('aria-checked')).toBe('false');
    expect(sw.tabIndex).toBe(0);
    fireEvent.click(sw);
    expect(sw.getAttribute('aria-checked')).toBe('true');
    expect(fireEvent.keyDown(sw, { key: ' ' })).toBe(false);
    expect(sw.getAttribute('aria-checked')).toBe('false');
    expect(fireEvent.keyDown(sw, { key: 'Enter' })).toBe(false);
    expect(sw.getAttribute('aria-checked')).toBe('true');
    // other keys pass
    expect(fireEvent.keyDown(sw, { key: 'a' })).toBe(true);
    expect(sw.getAttribute('aria-checked')).toBe('true');
  });

  it('without onChange only shows its state and is not in the tab order', () => {
    render(<Switch on label="Ordinais" />);
    const sw = screen.getByRole('switch');
    expect(sw.getAttribute('aria-checked')).toBe('true');
    expect(sw.hasAttribute('tabindex')).toBe(false);
    expect(fireEvent.keyDown(sw, { key: ' ' })).toBe(true);
  });
});

describe('DialogWindow', () => {
  const esc = () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });

  it('closes on Escape, on a mouse-down on the backdrop and on the close box', () => {
    const onClose = vi.fn();
    render(
      <DialogWindow title="Teclas (F1)" width={420} onClose={onClose}>
        <input aria-label="campo" />
      </DialogWindow>,
    );
    const dlg = screen.getByRole('dialog', { name: 'Teclas (F1)' });
    expect(dlg.style.width).toBe('420px');
    // Escape is seen before the control that has the focus
    const input = screen.getByLabelText('campo');
    const inner = vi.fn();
    input.addEventListener('keydown', inner);
    input.focus();
    expect(esc()).toBe(false);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(inner).not.toHaveBeenCalled();

    // a press inside the window that ends over the backdrop is not a backdrop press
    fireEvent.mouseDown(dlg);
    fireEvent.mouseUp(dlg.parentElement!);
    fireEvent.click(dlg.parentElement!);
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.mouseDown(dlg.parentElement!);
    expect(onClose).toHaveBeenCalledTimes(2);

    const box = screen.getByTitle('Fechar (Esc)');
    fireEvent.click(box);
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('without onClose has no close box and ignores Escape and the backdrop', () => {
    render(<DialogWindow title="Parar (F5)" width={380} />);
    expect(screen.queryByTitle('Fechar (Esc)')).toBeNull();
    const outer = vi.fn();
    window.addEventListener('keydown', outer);
    esc();
    fireEvent.mouseDown(screen.getByRole('dialog').parentElement!);
    window.removeEventListener('keydown', outer);
    expect(outer).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('dialog')).not.toBeNull();
  });

  it('leaves Escape to an open context menu, and ignores it while inactive', () => {
    const onClose = vi.fn();
    const { rerender } = render(<DialogWindow title="Tabela" width={960} onClose={onClose} />);
    const menu = document.createElement('div');
    menu.className = 'ctx';
    document.body.append(menu);
    esc();
    expect(onClose).not.toHaveBeenCalled();
    menu.remove();
    rerender(<DialogWindow title="Tabela" width={960} onClose={onClose} active={false} />);
    esc();
    expect(onClose).not.toHaveBeenCalled();
    rerender(<DialogWindow title="Tabela" width={960} onClose={onClose} />);
    esc();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  const footer = (primaryOff = false) => (
    <>
      <button className="btn btn-secondary">Cancelar</button>
      <button className="btn btn-primary" disabled={primaryOff}>
        OK
      </button>
    </>
  );
  it.each([
    [
      'the first enabled control of its body',
      <>
        <button disabled>Limpar</button>
        <input aria-label="Arquivo" />
      </>,
      footer(),
      false,
      'Arquivo',
    ],
    ['the primary button without a control in its body', <p>texto</p>, footer(), false, 'OK'],
    ['another button while the primary one is disabled', <p>texto</p>, footer(true), false, 'Cancelar'],
    ['the window without any control (never its close box)', <p>texto</p>, undefined, false, 'Dlg'],
    ['the window when the dialog places the focus itself', <input aria-label="Ir para" />, footer(), true, 'Dlg'],
  ])('opens on %s', (_name, body, foot, own, expected) => {
    render(
      <DialogWindow title="Dlg" width={400} onClose={() => undefined} footer={foot} ownFocus={own}>
        {body}
      </DialogWindow>,
    );
    const el = document.activeElement as HTMLElement;
    expect(el.getAttribute('aria-label') ?? el.textContent).toBe(expected);
  });

  it('takes the focus back where it was when the dialog above it closes', () => {
    const Stack = ({ above }: { above: boolean }) => (
      <>
        <DialogWindow title="Exportar" width={520} active={!above} footer={footer()}>
          <input aria-label="Arquivo" />
        </DialogWindow>
        {above && (
          <DialogWindow title="Erro" width={400} footer={<button className="btn btn-primary">Entendi</button>} />
        )}
      </>
    );
    const { rerender } = render(<Stack above={false} />);
    act(() => screen.getByText('OK').focus());
    rerender(<Stack above />);
    expect(document.activeElement?.textContent).toBe('Entendi');
    rerender(<Stack above={false} />);
    expect(document.activeElement?.textContent).toBe('OK');
  });
});
