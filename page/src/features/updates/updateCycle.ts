// The update cycle the page drives: the check some time after start and then
// periodically, the download right after an offer, the install on request, and
// once after a version change what is new in it.
import { api, appVersion, errorText, inShell, listen } from '../../host';
import type { DownloadProgress } from '../../host/types';
import { fetchReleases, notesFor, releaseSite } from './releases';
import { getUpdateState, resetUpdateState, setUpdateState } from './updateState';
import { versionNumber } from './version';

export const UPDATE_LANG = 'pt-BR';
export const FIRST_CHECK_MS = 30_000;
export const CHECK_EVERY_MS = 360 * 60_000;
export const LAST_VERSION_KEY = 'zelmor.ultimaVersao';

/** The offer's note lines: split at LF, without the empty or blank ones. */
export function noteLines(notes: string): string[] {
  return notes.split('\n').filter((l) => l.trim() !== '');
}

/**
 * The download's percentage for a progress event, or null when the event
 * carries no usable size. Capped at 99: 100 only comes with the end.
 */
export function progressPct(p: DownloadProgress): number | null {
  if (typeof p.done !== 'number' || typeof p.total !== 'number' || p.total === 0) return null;
  return Math.min(99, Math.round((p.done / p.total) * 100));
}

/**
 * Checks for a newer release and downloads it; a failed automatic check is
 * silent. The user asking while an automatic check runs takes that check
 * over, so its end, a failure included, is shown: the host fails a transfer
 * that stalls, so the check does end, and the user is never locked out.
 */
export async function checkForUpdates(forced = false): Promise<void> {
  if (!inShell()) return;
  const { fase } = getUpdateState();
  if (fase === 'procurando' || fase === 'baixando') {
    if (forced) setUpdateState({ forcada: true });
    return;
  }
  if (fase === 'instalando') return;
  if (fase === 'pronta' && !forced) return;
  setUpdateState({ fase: 'procurando', erro: '', forcada: forced });
  try {
    const offer = await api.updateCheck(UPDATE_LANG);
    setUpdateState({ verificado: true });
    if (offer === null) {
      setUpdateState({ fase: 'parado' });
      return;
    }
    setUpdateState({ fase: 'baixando', versao: offer.version, notas: noteLines(offer.notes), pct: 0 });
    await api.updateDownload();
    setUpdateState({ fase: 'pronta', pct: 100 });
  } catch (e) {
    setUpdateState({ fase: getUpdateState().forcada ? 'erro' : 'parado', erro: errorText(e) });
  }
}

/** Installs the downloaded release; on success the host ends the process. */
export async function installUpdate(): Promise<void> {
  const { fase } = getUpdateState();
  if (fase !== 'pronta' && fase !== 'erro') return;
  setUpdateState({ fase: 'instalando' });
  try {
    await api.updateInstall();
  } catch (e) {
    setUpdateState({ fase: 'erro', erro: errorText(e) });
  }
}

function onProgress(payload: unknown): void {
  // An event may land after the download's answer; it must not take 100 back.
  if (getUpdateState().fase !== 'baixando') return;
  if (typeof payload !== 'object' || payload === null) return;
  const pct = progressPct(payload as DownloadProgress);
  if (pct !== null) setUpdateState({ pct });
}

function swapStoredVersion(atual: string): string {
  let previous = '';
  try {
    previous = localStorage.getItem(LAST_VERSION_KEY) ?? '';
    // an unknown running version keeps the one stored, so no change goes unseen
    if (atual !== '') localStorage.setItem(LAST_VERSION_KEY, atual);
  } catch {
    // without storage there is no change to show
  }
  return previous;
}

/** What is new in the running version, when it is newer than the last one that ran here. */
async function lookUpWhatsNew(atual: string): Promise<void> {
  const previous = swapStoredVersion(atual);
  if (previous === '' || atual === '' || versionNumber(atual) <= versionNumber(previous)) return;
  if (releaseSite() === null) return;
  try {
    const page = await fetchReleases(0);
    const entry = page.items.find((e) => e.version === atual);
    const notas = entry ? notesFor(entry) : [];
    if (notas.length > 0) setUpdateState({ novidades: { versao: atual, notas } });
  } catch {
    // the lookup's failure shows nothing
  }
}

let timers: ReturnType<typeof setTimeout>[] = [];
let started = false;

/** Once per page, inside the shell: the version, the progress listener, what's new and the checks' timers. */
export function startUpdates(): void {
  if (started || !inShell()) return;
  started = true;
  timers = [
    setTimeout(() => void checkForUpdates(), FIRST_CHECK_MS),
    setInterval(() => void checkForUpdates(), CHECK_EVERY_MS),
  ];
  void (async () => {
    let atual = '';
    try {
      atual = await appVersion();
    } catch {
      // the version stays unknown
    }
    setUpdateState({ atual });
    await listen('update-progress', onProgress).catch(() => undefined);
    await lookUpWhatsNew(atual);
  })();
}

/** Forgets the start and the state (tests). */
export function resetUpdates(): void {
  for (const t of timers) clearTimeout(t);
  timers = [];
  started = false;
  resetUpdateState();
}
