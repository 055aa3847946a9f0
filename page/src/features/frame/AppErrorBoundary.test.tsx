// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AppErrorBoundary, CRASH_TEXT } from './AppErrorBoundary';

afterEach(cleanup);

function Broken(): never {
  throw new TypeError("null is not an object (evaluating 'e.quando')");
}

describe('the application error boundary', () => {
  it('keeps the title bar with its close button and says what happened when a screen fails', () => {
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(
      <AppErrorBoundary>
        <Broken />
      </AppErrorBoundary>,
    );
    quiet.mockRestore();
    expect(screen.getByRole('alert').textContent).toContain(CRASH_TEXT);
    expect(screen.getByTitle('Fechar (Alt+X)')).toBeTruthy();
  });

  it('shows the application itself while it renders', () => {
    render(
      <AppErrorBoundary>
        <p>aplicação</p>
      </AppErrorBoundary>,
    );
    expect(screen.getByText('aplicação')).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
