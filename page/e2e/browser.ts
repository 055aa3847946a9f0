// Headless Debian Chromium for the page tests, and a fake desktop shell that
// answers the host commands the way the real one does.
import { chromium, type Browser, type Page } from 'playwright-core';

export async function launch(): Promise<Browser> {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
}

export interface FakeConfig {
  /** How inner_size answers: the page's own height, a failure, or a height that never matches. */
  innerSize?: 'match' | 'fail' | 'never';
  /** janela_pronta fails. */
  refuseReveal?: boolean;
  /** How long a started run lasts, in ms. */
  runMs?: number;
  /**
   * A started run lasts until the test ends it with `window.__endRun()`, so
   * that it is still running however long the test takes to look; its figures
   * follow `runMs` but stop short of the end, which reports `runMs` as its length.
   */
  held?: boolean;
  /** The local storage record "zelmor.v2" to start with. */
  saved?: unknown;
  /** Commands the host refuses, with their error texts. */
  refuse?: Record<string, string>;
  /** No shell at all: a plain browser (only the saved record is set). */
  plain?: boolean;
  /** Writes every answer's object keys in a new random order, as a careless transport would. */
  shuffleKeys?: boolean;
  /** How long a stopped run takes to end, in ms; 'held': until the test ends it with `window.__endRun()`. */
  stopMs?: number | 'held';
}

export interface Call {
  cmd: string;
  args: Record<string, unknown>;
  t: number;
}

/** Runs in the page before its script: the shell's internals object over a small simulated host. */
export function fakeShell(cfg: FakeConfig) {
  const w = window as unknown as Record<string, unknown>;
  if (cfg.saved !== undefined) localStorage.setItem('zelmor.v2', JSON.stringify(cfg.saved));
  // every write of the saved session, by time
  const writes: number[] = [];
  w.__writes = writes;
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key: string, value: string) {
    if (key === 'zelmor.v2') writes.push(performance.now());
    setItem.call(this, key, value);
  };
  if (cfg.plain) return;
  const calls: Call[] = [];
  const listeners: { event: string; handler: number }[] = [];
  let reads = 0;
  const enabled = (running: boolean, wheel: boolean) => ({
    run_rule: !running,
    run_full: !running,
    stop: running,
    continue_run: !running && wheel,
    table: true,
    hits: wheel,
    export: wheel,
    mark: wheel,
    restore: false,
    clear: !running && wheel,
    params: !running,
    swap_params: false,
    options: !running,
  });
  const host = {
    params: { v: 15, k: 6, t: 4, m: 5 },
    options: { auto_stop: true, time_limit_secs: 30, warn_clear: true, seed: 59087 },
    running: false,
    phase: 'Início',
    mode: '',
    wheel: 0,
    marked: 0,
    startedAt: 0,
    endedMs: 0,
    runTimer: 0,
  };
  // A simulated run's figures at a moment of it: the size falls from 40 to
  // 21, with a best from a third of the run on.
  const runMs = cfg.runMs ?? 600;
  const figures = (ms: number) => {
    const f = Math.min(cfg.held ? 0.9 : 1, ms / runMs);
    const total = Math.round(40 - 19 * f);
    return { total, best: f > 0.3 ? total : null, moves: Math.round(f * 123456), uncovered: Math.round(9 * (1 - f)) };
  };
  const samples = () => {
    if (!host.startedAt) return [];
    const end = host.running ? Date.now() - host.startedAt : host.endedMs;
    const out = [];
    for (let t = 0; t <= end; t += Math.max(10, Math.round(runMs / 60))) out.push({ t_ms: t, ...figures(t) });
    return out.map(({ t_ms, total, best, uncovered }) => ({ t_ms, total, best, uncovered }));
  };
  const endRun = (phase: string) => {
    host.running = false;
    host.phase = phase;
    host.wheel = 21;
    host.endedMs = cfg.held ? runMs : Date.now() - host.startedAt;
  };
  w.__endRun = () => {
    if (!host.running) return;
    clearTimeout(host.runTimer);
    endRun(host.phase === 'Validando' ? 'Interrompido' : 'Concluído');
  };
  const snapshot = () => {
    const elapsed = host.running ? Date.now() - host.startedAt : host.endedMs;
    const now = figures(elapsed);
    return {
      params: host.params,
      prev_params: null,
      preview: {
        valid: true,
        error: null,
        formations: 3003,
        full_wheel: 5005,
        lower_bound: 22,
        lower_bound_is_schonheim: false,
        memory_bytes: 42042,
        sentence: 'se 5 das sorteadas estiverem entre as 15, garanto quadra',
      },
      options: host.options,
      running: host.running,
      phase: host.phase,
      mode: host.mode,
      total: host.running ? now.total : host.wheel,
      best: host.running ? now.best : host.wheel || null,
      moved: host.startedAt ? Math.round(now.moves / 7) : 0,
      moves: host.startedAt ? now.moves : 0,
      deleted: 0,
      way: null,
      uncovered: host.running ? now.uncovered : 0,
      target: host.running && now.best ? now.best - 1 : null,
      temperature: host.running && now.best ? 0.5 * (1 - elapsed / runMs) : null,
      max_total: host.startedAt ? 40 : 0,
      complete: host.wheel > 0,
      invalid: false,
      elapsed_ms: elapsed,
      remaining_ms: null,
      wheel_len: host.wheel,
      marked_len: host.marked,
      exported: false,
      enabled: enabled(host.running, host.wheel > 0),
      suggested: host.running ? 'Stop' : host.wheel ? 'None' : 'RunFull',
      status: host.running ? 'Trabalhando... F5 para parar' : 'Ins parâmetros, F9 regra Ostrand, F8 + annealing',
    };
  };
  const answer = (cmd: string, args: Record<string, unknown>): unknown => {
    const refused = cfg.refuse?.[cmd];
    if (refused) throw refused;
    switch (cmd) {
      case 'snapshot':
        return snapshot();
      case 'samples':
        return samples();
      case 'maquina':
        return {
          cpu: 'Intel(R) Core(TM) i7-9700 CPU @ 3.00GHz',
          nucleos: 8,
          threads: 8,
          ghz: 3,
          ram_total: 16 * 1024 ** 3,
        };
      case 'leitura_sistema': {
        const i = (reads = (reads + 1) % 1000);
        const mib = 1024 ** 2;
        return {
          cpu_proc: host.running ? 90 + (i % 10) : 2 + (i % 3),
          cpu_total: 30,
          mem_proc: (60 + (i % 20)) * mib,
          mem_total: 16 * 1024 ** 3,
        };
      }
      case 'frequency':
        return Array.from({ length: host.params.v }, (_, d) => (host.wheel ? 6 + ((d * 7) % 5) : 0));
      case 'app_version':
        return '0.1.1';
      case 'tooltip_for':
        return args.id === 'restore' ? `Marcado: ${host.marked} jogos` : `Dica de ${String(args.id)}`;
      case 'restaurar_sessao':
        host.params = args.p as typeof host.params;
        host.options = args.o as typeof host.options;
        return null;
      case 'start':
        if (host.running) throw 'Ação indisponível agora.';
        host.running = true;
        host.phase = 'Construindo';
        host.mode = args.mode === 'Rule' ? 'Regra do Ostrand' : 'Regra + annealing';
        host.startedAt = Date.now();
        if (!cfg.held) host.runTimer = window.setTimeout(() => endRun('Concluído'), runMs);
        return null;
      case 'stop':
        if (host.running) {
          clearTimeout(host.runTimer);
          host.phase = 'Validando';
          if (cfg.stopMs !== 'held') host.runTimer = window.setTimeout(() => endRun('Interrompido'), cfg.stopMs ?? 0);
        }
        return null;
      case 'clear_needs_confirm':
        return host.options.warn_clear && (host.wheel > 0 || host.marked > 0);
      case 'clear':
        host.wheel = 0;
        host.marked = 0;
        host.phase = 'Início';
        host.startedAt = 0;
        host.endedMs = 0;
        return null;
      case 'mark':
        if (!host.wheel) throw 'Gere um fechamento primeiro (F9 ou F8).';
        host.marked = host.wheel;
        return host.wheel;
      case 'janela_pronta':
        if (cfg.refuseReveal) throw new Error('not a window');
        return null;
      case 'plugin:window|inner_size':
        if (cfg.innerSize === 'fail') throw 'no size';
        return {
          width: 1280,
          height: cfg.innerSize === 'never' ? 1 : Math.round(window.innerHeight * window.devicePixelRatio),
        };
      case 'plugin:clipboard-manager|write_text':
        w.__clipboard = String(args.text);
        return null;
      case 'plugin:clipboard-manager|read_text':
        return (w.__clipboard as string | undefined) ?? null;
      case 'plugin:window|is_maximized':
        return w.__maximized === true;
      case 'plugin:event|listen':
        listeners.push({ event: String(args.event), handler: Number(args.handler) });
        return listeners.length;
      default:
        return null;
    }
  };
  const shuffled = (v: unknown): unknown => {
    if (Array.isArray(v)) return v.map(shuffled);
    if (typeof v !== 'object' || v === null) return v;
    const entries = Object.entries(v).map(([k, x]) => [k, shuffled(x)] as const);
    for (let i = entries.length - 1; i > 0; i--) {
      const j = Math.floor(Math.random() * (i + 1));
      [entries[i], entries[j]] = [entries[j], entries[i]];
    }
    return Object.fromEntries(entries);
  };
  // Like the real shell: the answer is the JSON text the host wrote.
  const internals: { invoke: unknown; runCallback?: (h: number, m: unknown) => void } = {
    invoke: (cmd: string, args: Record<string, unknown>) => {
      calls.push({ cmd, args, t: performance.now() });
      return new Promise((resolve, reject) =>
        setTimeout(() => {
          try {
            const value = answer(cmd, args);
            resolve(JSON.stringify(cfg.shuffleKeys ? shuffled(value) : value) ?? 'null');
          } catch (e) {
            reject(e instanceof Error ? e : new Error(String(e)));
          }
        }, 1),
      );
    },
  };
  w.__ZELMOR_INTERNALS__ = internals;
  w.__calls = calls;
  w.__emit = (event: string, payload: unknown) => {
    for (const l of listeners) if (l.event === event) internals.runCallback?.(l.handler, { event, payload });
  };
}

export async function openPage(browser: Browser, url: string, cfg: FakeConfig): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.addInitScript(fakeShell, cfg);
  await page.goto(url);
  return page;
}

export function calls(page: Page): Promise<Call[]> {
  return page.evaluate(() => (window as unknown as { __calls: Call[] }).__calls);
}

/** When the saved session was written, in the page's clock. */
export function writes(page: Page): Promise<number[]> {
  return page.evaluate(() => (window as unknown as { __writes: number[] }).__writes);
}

/** Ends a run started with `held`, or a stop with `stopMs: 'held'`. */
export function endRun(page: Page): Promise<void> {
  return page.evaluate(() => (window as unknown as { __endRun(): void }).__endRun());
}

export async function waitForCall(page: Page, cmd: string): Promise<Call> {
  await page.waitForFunction((c) => (window as unknown as { __calls: Call[] }).__calls.some((x) => x.cmd === c), cmd);
  return (await calls(page)).find((c) => c.cmd === cmd)!;
}
