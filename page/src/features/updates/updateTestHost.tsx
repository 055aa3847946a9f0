// Shared by the update and about dialog tests: a host that records every
// command sent to it and answers null unless a test says otherwise, a page
// built with a release site, and the dialog stack on a test store.
import { cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, vi } from 'vitest';
import { setTransport } from '../../host';
import type { StoreState } from '../../store';
import { storeHandle, TestStore } from '../../test/storeHarness';
import { DialogStack } from '../dialogs/DialogStack';
import { resetUpdates } from './updateCycle';

export const invoked: string[] = [];
let answer: (cmd: string) => Promise<unknown> | undefined = () => undefined;

// Answers of a test's own; a command it leaves alone answers null.
export function answerWith(next: (cmd: string) => Promise<unknown> | undefined): void {
  answer = next;
}

export function withUpdateTestHost(): void {
  beforeEach(() => {
    resetUpdates();
    invoked.length = 0;
    answer = () => undefined;
    setTransport({
      invoke: (cmd) => {
        invoked.push(cmd);
        return answer(cmd) ?? Promise.resolve(null);
      },
      listen: async () => () => undefined,
    });
    const meta = document.createElement('meta');
    meta.name = 'zelmor-release-site';
    meta.content = 'https://versoes.example';
    document.head.append(meta);
  });
  afterEach(() => {
    cleanup();
    setTransport(undefined);
    vi.unstubAllGlobals();
    document.head.replaceChildren();
  });
}

export const store = storeHandle();
export const showDialogs = (start: Partial<StoreState>) =>
  render(
    <TestStore start={start} handle={store}>
      <DialogStack />
    </TestStore>,
  );
