// The one place that knows how the desktop shell is reached. The shell puts
// its internals object on the window before the page's script runs; commands
// go through its `invoke` (a name and a JSON object, answered by the text of a
// JSON value or rejected with an error text) and events come back through
// callbacks the page registers with the event plug-in. Everything else in the
// page uses the Transport below, so a test (or another shell) only has to
// supply one.
import { holdsBigInt, parseExact, stringifyExact } from './exactJson';

export type Args = Record<string, unknown>;
export type EventHandler = (payload: unknown) => void;

export interface Transport {
  invoke(cmd: string, args: Args): Promise<unknown>;
  /**
   * The answer's JSON text itself, for a command whose answer is read by
   * hand; a transport without it has its value written back to text.
   */
  invokeText?(cmd: string, args: Args): Promise<string>;
  /** Starts listening; resolves to the function that stops it. */
  listen(event: string, handler: EventHandler): Promise<() => void>;
}

/** What the shell installs on the window. */
export interface ShellInternals {
  /**
   * Resolves with the answer's JSON text as the host wrote it: parsed here,
   * its objects keep the host's key order, which a web view's own transfer of
   * values does not promise. The arguments are an object, or the JSON text of
   * one where a value is a bigint (a web view carries numbers as doubles).
   */
  invoke(cmd: string, args: Args | string): Promise<string>;
  /** Set by the page: the shell calls it to deliver an event to a listener. */
  runCallback?: (handler: number, message: { event: string; id?: number; payload: unknown }) => void;
}

declare global {
  interface Window {
    __ZELMOR_INTERNALS__?: ShellInternals;
  }
}

export const INVALID_ANSWER = 'the host answered with invalid JSON';

/** The value of an answer's JSON text. */
export function parseAnswer(text: unknown): unknown {
  if (typeof text !== 'string') throw INVALID_ANSWER;
  try {
    const value: unknown = JSON.parse(text);
    return value;
  } catch {
    throw INVALID_ANSWER;
  }
}

/** The value of an answer's JSON text, integers past 2^53 as bigints. */
export function parseExactAnswer(text: string): unknown {
  try {
    return parseExact(text);
  } catch {
    throw INVALID_ANSWER;
  }
}

/** The text of a failure, whatever form the web view gave it. */
export function errorText(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  if (e && typeof e === 'object' && 'message' in e && typeof e.message === 'string') return e.message;
  return String(e);
}

function shellTransport(internals: ShellInternals): Transport {
  const handlers = new Map<number, EventHandler>();
  let nextId = 1;
  internals.runCallback = (handler, message) => handlers.get(handler)?.(message.payload);
  const invokeText = async (cmd: string, args: Args) => {
    let text: unknown;
    try {
      text = await internals.invoke(cmd, holdsBigInt(args) ? stringifyExact(args) : args);
    } catch (e) {
      throw errorText(e);
    }
    if (typeof text !== 'string') throw INVALID_ANSWER;
    return text;
  };
  const invoke = async (cmd: string, args: Args) => parseAnswer(await invokeText(cmd, args));
  return {
    invoke,
    invokeText,
    async listen(event, handler) {
      const id = nextId++;
      handlers.set(id, handler);
      try {
        const eventId = await invoke('plugin:event|listen', { event, target: { kind: 'Any' }, handler: id });
        return () => {
          handlers.delete(id);
          void invoke('plugin:event|unlisten', { event, eventId }).catch(() => undefined);
        };
      } catch (e) {
        handlers.delete(id);
        throw e;
      }
    },
  };
}

let override: Transport | null | undefined;
let cached: { internals: ShellInternals; transport: Transport } | undefined;

/** The shell's transport, or null in a plain browser. */
export function transport(): Transport | null {
  if (override !== undefined) return override;
  const internals = typeof window === 'undefined' ? undefined : window.__ZELMOR_INTERNALS__;
  if (!internals) return null;
  if (cached?.internals !== internals) cached = { internals, transport: shellTransport(internals) };
  return cached.transport;
}

/** Replaces the transport (tests); undefined goes back to detecting the shell. */
export function setTransport(t: Transport | null | undefined): void {
  override = t;
}
