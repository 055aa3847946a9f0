// Host commands and events for the rest of the page.
import { parseExactAnswer, transport, type Args, type EventHandler } from './bridge';
import { stringifyExact } from './exactJson';

/** True when the page runs inside the desktop shell. */
export function inShell(): boolean {
  return transport() !== null;
}

export function isWindows(): boolean {
  return typeof navigator !== 'undefined' && /win/i.test(navigator.platform);
}

const NOT_IN_SHELL = 'Fora do aplicativo.';

/** Invokes a host command; rejects with the host's error text. */
export function invoke<T>(cmd: string, args: Args = {}): Promise<T> {
  const t = transport();
  if (!t) return Promise.reject(NOT_IN_SHELL);
  return t.invoke(cmd, args) as Promise<T>;
}

/**
 * Invokes a host command and gives its answer's text to `read`, for an answer
 * too hot to go through JSON.parse; rejects like `invoke`.
 */
export function invokeRead<T>(cmd: string, args: Args, read: (text: string) => T): Promise<T> {
  const t = transport();
  if (!t) return Promise.reject(NOT_IN_SHELL);
  if (t.invokeText) return t.invokeText(cmd, args).then(read);
  return t.invoke(cmd, args).then((value) => read(stringifyExact(value)));
}

/**
 * Invokes a host command whose answer holds integers past 2^53: they come
 * back as bigints (exactJson.ts); rejects like `invoke`.
 */
export function invokeExact<T>(cmd: string, args: Args = {}): Promise<T> {
  return invokeRead(cmd, args, (text) => parseExactAnswer(text) as T);
}

/** Listens to a shell event; resolves to the function that stops listening. */
export function listen(event: string, handler: EventHandler): Promise<() => void> {
  const t = transport();
  if (!t) return Promise.resolve(() => undefined);
  return t.listen(event, handler);
}
