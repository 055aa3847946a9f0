// The conversation with the host that belongs to no screen: the session
// restore at start and the poll loop. Written against small interfaces so the
// timing rules can be tested with fake timers.
import type { Options, ParamsDto } from '../host/types';
import type { SavedSession } from './state';

export const POLL_RUNNING_MS = 100;
export const POLL_IDLE_MS = 500;
export const SAMPLES_EVERY_MS = 1000;

export interface PollDeps {
  atualizar(): Promise<void>;
  refreshSamples(): Promise<void>;
  /** The running flag of the latest snapshot that arrived. */
  running(): boolean;
  now(): number;
}

/**
 * Polls the snapshot every 100 ms while a run is active and every 500 ms
 * otherwise, each pass scheduled once the previous one has finished; the
 * samples are read at most once a second while running and once more on the
 * first pass after the run stopped. Returns the function that stops it.
 */
export function startPollLoop(deps: PollDeps): () => void {
  let lastSamples = 0;
  let wasRunning = false;
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const pass = async () => {
    try {
      await deps.atualizar();
      const now = deps.now();
      const running = deps.running();
      if ((running && now - lastSamples > SAMPLES_EVERY_MS) || (wasRunning && !running)) {
        lastSamples = now;
        await deps.refreshSamples();
      }
      wasRunning = deps.running();
    } catch {
      // a failed poll leaves the last snapshot in place; the loop goes on
    }
    if (!stopped) timer = setTimeout(pass, deps.running() ? POLL_RUNNING_MS : POLL_IDLE_MS);
  };

  void pass();
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}

export interface RestoreDeps {
  restaurarSessao(p: ParamsDto, o: Options): Promise<unknown>;
  atualizar(): Promise<void>;
  refreshSamples(): Promise<void>;
}

/** Pushes the saved parameters and options to the host when both are there. */
export async function restoreSession(saved: SavedSession, deps: RestoreDeps): Promise<void> {
  try {
    if (saved.params && saved.options) await deps.restaurarSessao(saved.params, saved.options);
    await deps.atualizar();
    await deps.refreshSamples();
  } catch {
    // the poll loop refreshes anyway
  }
}
