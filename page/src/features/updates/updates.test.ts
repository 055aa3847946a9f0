// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setTransport, type Transport } from '../../host';
import { notesFor, readReleasePage, type ReleaseEntry } from './releases';
import {
  CHECK_EVERY_MS,
  checkForUpdates,
  FIRST_CHECK_MS,
  installUpdate,
  LAST_VERSION_KEY,
  noteLines,
  progressPct,
  resetUpdates,
  startUpdates,
} from './updateCycle';
import { getUpdateState, setUpdateState } from './updateState';
import { versionNumber } from './version';
import { patient } from '../../test/waits';

/** A shell whose commands answer from `answers` (a function per command) and whose events the test sends. */
function fakeShell(answers: Record<string, () => Promise<unknown>>) {
  const calls: string[] = [];
  const handlers = new Map<string, (p: unknown) => void>();
  const t: Transport = {
    invoke: (cmd) => {
      calls.push(cmd);
      const a = answers[cmd];
      return a ? a() : Promise.reject(`Command ${cmd} not found`);
    },
    listen: async (event, handler) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    },
  };
  setTransport(t);
  return { calls, emit: (event: string, payload: unknown) => handlers.get(event)?.(payload) };
}

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const OFFER = { version: '0.2.0', current: '0.1.1', notes: 'Mais rápido\n\n   \n  Corrigido o export', date: null };

function setReleaseSite(origin: string | null) {
  document.head.querySelector('meta[name="zelmor-release-site"]')?.remove();
  if (origin === null) return;
  const meta = document.createElement('meta');
  meta.name = 'zelmor-release-site';
  meta.content = origin;
  document.head.append(meta);
}

beforeEach(() => {
  resetUpdates();
  localStorage.clear();
  setReleaseSite('https://versoes.example');
});
afterEach(() => {
  setTransport(undefined);
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('versionNumber', () => {
  it.each([
    ['0.1.1', 1_001],
    [' 1.2.3-beta', 1_002_003],
    ['10.20.30', 10_020_030],
    ['1.2', 0],
    ['v1.2.3', 0],
    ['', 0],
  ])('%j is %d', (text, n) => expect(versionNumber(text)).toBe(n));
});

describe('progress and notes', () => {
  it.each([
    [999, 1000, 99],
    [1000, 1000, 99],
    [500, 1000, 50],
    [5, 1000, 1],
    [4, 1000, 0],
  ])('%d of %d bytes shows %d %%', (done, total, pct) => expect(progressPct({ done, total })).toBe(pct));

  it.each([
    [10, null],
    [10, 0],
  ])('%d bytes of a size %j changes nothing', (done, total) => expect(progressPct({ done, total })).toBeNull());

  it('splits the offer notes at LF and drops the blank lines only', () => {
    expect(noteLines(OFFER.notes)).toEqual(['Mais rápido', '  Corrigido o export']);
    expect(noteLines('')).toEqual([]);
  });

  const entry = (notes: ReleaseEntry['notes']): ReleaseEntry => ({ version: '0.1.1', pub_date: 0, notes });
  it.each<[string, ReleaseEntry['notes'], string[]]>([
    ['pt-BR first', { en: ['e'], pt: ['p'], 'pt-BR': ['b'] }, ['b']],
    ['then pt', { en: ['e'], pt: ['p'] }, ['p']],
    ['then en', { en: ['e'] }, ['e']],
    ['else none', {}, []],
  ])('notes of a release: %s', (_name, notes, lines) => expect(notesFor(entry(notes))).toEqual(lines));

  it('reads a release page, leaving out items without a version and other languages', () => {
    const page = readReleasePage({
      items: [{ version: '0.2.0', pub_date: 1714554300, notes: { 'pt-BR': ['a', 3], fr: ['x'] } }, { pub_date: 1 }],
      has_more: true,
    });
    expect(page).toEqual({
      items: [{ version: '0.2.0', pub_date: 1714554300, notes: { 'pt-BR': ['a'] } }],
      has_more: true,
    });
    for (const bad of [null, [], { items: {} }, 'x']) expect(() => readReleasePage(bad)).toThrow();
  });
});

describe('checkForUpdates', () => {
  it('does nothing outside the shell', async () => {
    setTransport(null);
    await checkForUpdates(true);
    expect(getUpdateState().fase).toBe('parado');
  });

  it('goes back to parado when no newer release exists', async () => {
    const shell = fakeShell({ update_check: async () => null });
    await checkForUpdates();
    expect(getUpdateState()).toMatchObject({ fase: 'parado', verificado: true, erro: '' });
    expect(shell.calls).toEqual(['update_check']);
  });

  it('downloads an offer with rounded, capped progress and ends ready at 100 %', async () => {
    const download = deferred<null>();
    const shell = fakeShell({
      app_version: async () => '0.1.1',
      update_check: async () => OFFER,
      update_download: () => download.promise,
    });
    startUpdates();
    await vi.waitFor(() => expect(getUpdateState().atual).toBe('0.1.1'), patient);
    const checking = checkForUpdates();
    await vi.waitFor(() => expect(getUpdateState().fase).toBe('baixando'), patient);
    expect(getUpdateState()).toMatchObject({ versao: '0.2.0', notas: ['Mais rápido', '  Corrigido o export'], pct: 0 });
    shell.emit('update-progress', { done: 999, total: 1000 });
    expect(getUpdateState().pct).toBe(99);
    shell.emit('update-progress', { done: 10, total: null });
    expect(getUpdateState().pct).toBe(99);
    // a second check while this one runs is not started
    await checkForUpdates(true);
    expect(shell.calls.filter((c) => c === 'update_check')).toHaveLength(1);
    download.resolve(null);
    await checking;
    expect(getUpdateState()).toMatchObject({ fase: 'pronta', pct: 100 });
    // the last event may come after the answer
    shell.emit('update-progress', { done: 999, total: 1000 });
    expect(getUpdateState().pct).toBe(100);
  });

  it.each([
    ['the check', { update_check: () => Promise.reject('Could not fetch a valid release JSON from the remote') }],
    [
      'the download',
      { update_check: async () => OFFER, update_download: () => Promise.reject('The signature verification failed') },
    ],
  ])('a failure of %s is silent when automatic and an error when forced', async (_name, answers) => {
    fakeShell(answers);
    await checkForUpdates();
    const text = getUpdateState().erro;
    expect(text).not.toBe('');
    expect(getUpdateState().fase).toBe('parado');
    await checkForUpdates(true);
    expect(getUpdateState()).toMatchObject({ fase: 'erro', erro: text });
  });

  it('lets the user take a hanging automatic check over, and then shows how it ends', async () => {
    const check = deferred<null>();
    const shell = fakeShell({ update_check: () => check.promise });
    const automatic = checkForUpdates();
    await checkForUpdates(true);
    expect(shell.calls).toEqual(['update_check']);
    expect(getUpdateState()).toMatchObject({ fase: 'procurando', forcada: true });
    check.reject('Operation too slow. Less than 1024 bytes/sec transferred the last 30 seconds');
    await automatic;
    expect(getUpdateState()).toMatchObject({
      fase: 'erro',
      erro: 'Operation too slow. Less than 1024 bytes/sec transferred the last 30 seconds',
    });
    // the next automatic check is the page's own again: its failure is silent
    await checkForUpdates();
    expect(getUpdateState()).toMatchObject({ fase: 'parado', forcada: false });
  });

  it('leaves a ready update alone unless forced', async () => {
    const shell = fakeShell({ update_check: async () => null });
    setUpdateState({ fase: 'pronta', versao: '0.2.0', pct: 100 });
    await checkForUpdates();
    expect(shell.calls).toEqual([]);
    expect(getUpdateState().fase).toBe('pronta');
    await checkForUpdates(true);
    expect(shell.calls).toEqual(['update_check']);
    expect(getUpdateState().fase).toBe('parado');
  });
});

describe('installUpdate', () => {
  it('installs from ready, shows a failure as an error, and does nothing while stopped', async () => {
    const install = deferred<null>();
    const shell = fakeShell({ update_install: () => install.promise });
    await installUpdate();
    expect(shell.calls).toEqual([]);
    setUpdateState({ fase: 'pronta', versao: '0.2.0' });
    const installing = installUpdate();
    expect(getUpdateState().fase).toBe('instalando');
    install.reject('invalid updater binary format');
    await installing;
    expect(getUpdateState()).toMatchObject({ fase: 'erro', erro: 'invalid updater binary format' });
  });
});

describe('startUpdates', () => {
  type Answer = { status: number; json(): Promise<unknown> };
  const page = (items: unknown[]): Answer => ({
    status: 200,
    json: async () => ({ items, has_more: false }),
  });

  async function start(stored: string | null, running: string, fetchAnswer = page([])) {
    if (stored !== null) localStorage.setItem(LAST_VERSION_KEY, stored);
    const fetcher = vi.fn(async (_url: string) => fetchAnswer);
    vi.stubGlobal('fetch', fetcher);
    fakeShell({ app_version: async () => running });
    startUpdates();
    await vi.waitFor(() => expect(localStorage.getItem(LAST_VERSION_KEY)).toBe(running), patient);
    // the lookup, when there is one, follows the storage at once
    await new Promise((r) => setTimeout(r, 0));
    return fetcher;
  }

  it('shows what is new after a version change, with the notes for the page', async () => {
    const fetcher = await start(
      '0.1.0',
      '0.1.1',
      page([
        { version: '0.2.0', pub_date: 2, notes: { pt: ['outra'] } },
        { version: '0.1.1', pub_date: 1, notes: { pt: ['Novo desenho'], en: ['New look'] } },
      ]),
    );
    await vi.waitFor(
      () => expect(getUpdateState().novidades).toEqual({ versao: '0.1.1', notas: ['Novo desenho'] }),
      patient,
    );
    expect(fetcher).toHaveBeenCalledWith(
      'https://versoes.example/v1/releases/windows-x86_64?page=0',
      expect.anything(),
    );
  });

  it.each<[string, string | null, string, Answer]>([
    ['a release without notes', '0.1.0', '0.1.1', page([{ version: '0.1.1', pub_date: 1, notes: { fr: ['x'] } }])],
    ['a failing list', '0.1.0', '0.1.1', { status: 500, json: async () => ({}) }],
    ['the same version', '0.1.1', '0.1.1', page([{ version: '0.1.1', pub_date: 1, notes: { pt: ['x'] } }])],
    ['an older version', '0.2.0', '0.1.1', page([{ version: '0.1.1', pub_date: 1, notes: { pt: ['x'] } }])],
    ['a first run', null, '0.1.1', page([{ version: '0.1.1', pub_date: 1, notes: { pt: ['x'] } }])],
  ])('shows nothing for %s', async (_name, stored, running, answer) => {
    await start(stored, running, answer);
    await new Promise((r) => setTimeout(r, 10));
    expect(getUpdateState().novidades).toBeNull();
  });

  it('does not look without a release site', async () => {
    setReleaseSite(null);
    const fetcher = await start('0.1.0', '0.1.1');
    expect(fetcher).not.toHaveBeenCalled();
  });

  it('keeps the stored version when the running one is unknown', async () => {
    localStorage.setItem(LAST_VERSION_KEY, '0.1.0');
    fakeShell({ app_version: () => Promise.reject('falhou') });
    startUpdates();
    await new Promise((r) => setTimeout(r, 10));
    expect(localStorage.getItem(LAST_VERSION_KEY)).toBe('0.1.0');
    expect(getUpdateState().atual).toBe('');
  });

  it('checks 30 s after the start and then every 360 minutes, once per page', async () => {
    vi.useFakeTimers();
    const shell = fakeShell({ app_version: async () => '0.1.1', update_check: async () => null });
    startUpdates();
    startUpdates();
    const checks = () => shell.calls.filter((c) => c === 'update_check').length;
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS - 1);
    expect(checks()).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(checks()).toBe(1);
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS - FIRST_CHECK_MS);
    expect(checks()).toBe(2);
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS);
    expect(checks()).toBe(3);
    expect(shell.calls.filter((c) => c === 'app_version')).toHaveLength(1);
  });
});
