// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DrawPickerDialog } from './DrawPickerDialog';

afterEach(cleanup);

describe('the draw picker', () => {
  it('confirms with Enter from a clicked cell instead of toggling it again', () => {
    const onOk = vi.fn();
    render(<DrawPickerDialog v={25} m={5} inicial={[12]} onOk={onOk} onCancelar={() => undefined} />);
    expect(document.activeElement?.textContent).toBe('OK');
    const cell = screen.getByText('03');
    fireEvent.click(cell);
    cell.focus();
    expect(fireEvent.keyDown(cell, { key: 'Enter' })).toBe(false);
    expect(onOk).toHaveBeenCalledExactlyOnceWith([3, 12]);
  });
});
