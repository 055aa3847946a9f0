// @vitest-environment jsdom
import { cleanup, render, waitFor } from '@testing-library/react';
import { useLayoutEffect, useState } from 'react';
import { afterEach, expect, it } from 'vitest';
import { patient } from '../test/waits';
import { setTransport, type EventHandler } from './bridge';
import { CLOSE_REQUESTED_EVENT, RESIZE_EVENT, useCloseRequest, useMaximized } from './window';

/** A shell whose window events the test sends; `is_maximized` answers true. */
function fakeShell() {
  const handlers = new Map<string, EventHandler>();
  setTransport({
    invoke: (cmd) => (cmd === 'plugin:window|is_maximized' ? Promise.resolve(true) : Promise.resolve(null)),
    listen: async (event, handler) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    },
  });
  return { emit: (event: string) => handlers.get(event)?.(null), listening: (event: string) => handlers.has(event) };
}

let setRunning: (on: boolean) => void = () => undefined;
/** What each delivered event saw of the run: the close procedure's and the maximized callback's reading. */
const seen: string[] = [];

function Window() {
  const [running, set] = useState(false);
  useLayoutEffect(() => {
    setRunning = set;
  }, []);
  useCloseRequest(() => seen.push(`close, running ${running}`));
  useMaximized(() => seen.push(`maximized, running ${running}`));
  return <div data-testid="run" data-running={String(running)} />;
}

const actEnvironment = globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean };

afterEach(() => {
  cleanup();
  setTransport(undefined);
  seen.length = 0;
  actEnvironment.IS_REACT_ACT_ENVIRONMENT = true;
});

it.each([
  ['a close request', CLOSE_REQUESTED_EVENT, 'close, running true'],
  ['a resize', RESIZE_EVENT, 'maximized, running true'],
])('%s right after a run starts reaches the callback of the commit the page shows', async (_name, event, expected) => {
  const shell = fakeShell();
  const { getByTestId } = render(<Window />);
  await waitFor(() => expect(shell.listening(event)).toBe(true), patient);
  await waitFor(() => expect(seen).toEqual(['maximized, running false']), patient);
  seen.length = 0;
  // As a poll's snapshot lands: outside any event handler, so React may leave
  // its passive effects for a later task, while the shell delivers the event at once.
  actEnvironment.IS_REACT_ACT_ENVIRONMENT = false;
  const marker = getByTestId('run');
  const observer = new MutationObserver(() => {
    observer.disconnect();
    shell.emit(event);
  });
  observer.observe(marker, { attributes: true });
  setTimeout(() => setRunning(true));
  await waitFor(() => expect(seen).toEqual([expected]), patient);
});
