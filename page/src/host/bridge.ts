// The one place that knows how the desktop shell is reached. The shell puts
// a script-message handler named "zelmor" on the window before the page's
// script runs: postMessage({cmd, args}) answers with the command's JSON value
// or rejects with an Error carrying the host's error text. Events arrive as
// "zelmor-event" DOM events on the window ({event, payload}), for the events
// the page has asked for with the event plug-in. Everything else in the page
// uses the Transport below, so a test (or another shell) only has to supply one.

export type Args = Record<string, unknown>;
export type EventHandler = (payload: unknown) => void;

export interface Transport {
  invoke(cmd: string, args: Args): Promise<unknown>;
  /** Starts listening; resolves to the function that stops it. */
  listen(event: string, handler: EventHandler): Promise<() => void>;
}

interface MessageHandler {
  postMessage(message: { cmd: string; args: Args }): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
  }
}

const SHELL_EVENT = 'zelmor-event';

/** The text of a failure, whatever form the web view gave it. */
export function errorText(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  if (e && typeof e === 'object' && 'message' in e && typeof e.message === 'string') return e.message;
  return String(e);
}

function shellTransport(handler: MessageHandler): Transport {
  const invoke = async (cmd: string, args: Args) => {
    try {
      const value = await handler.postMessage({ cmd, args });
      return value === undefined ? null : value;
    } catch (e) {
      throw errorText(e);
    }
  };
  return {
    invoke,
    async listen(event, handle) {
      const onEvent = (e: Event) => {
        const detail = (e as CustomEvent<{ event?: string; payload?: unknown }>).detail;
        if (detail?.event === event) handle(detail.payload ?? null);
      };
      window.addEventListener(SHELL_EVENT, onEvent);
      try {
        const id = await invoke('plugin:event|listen', { event });
        return () => {
          window.removeEventListener(SHELL_EVENT, onEvent);
          void invoke('plugin:event|unlisten', { event, id }).catch(() => undefined);
        };
      } catch (e) {
        window.removeEventListener(SHELL_EVENT, onEvent);
        throw e;
      }
    },
  };
}

let override: Transport | null | undefined;
let cached: { handler: MessageHandler; transport: Transport } | undefined;

/** The shell's transport, or null in a plain browser. */
export function transport(): Transport | null {
  if (override !== undefined) return override;
  const handler = typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.zelmor;
  if (!handler) return null;
  if (cached?.handler !== handler) cached = { handler, transport: shellTransport(handler) };
  return cached.transport;
}

/** Replaces the transport (tests); undefined goes back to detecting the shell. */
export function setTransport(t: Transport | null | undefined): void {
  override = t;
}
