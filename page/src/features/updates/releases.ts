// The maker's release list, read by the page itself from the release site.
// The site is a setting of the build that the host writes into the served
// page (a meta element named "zelmor-release-site"); the page's security
// policy lets it connect there and nowhere else. Without it there is no
// release list.

export const PLATFORM = 'windows-x86_64';
export const NOTES_LANGUAGES = ['pt-BR', 'pt', 'en'] as const;
export type NotesLanguage = (typeof NOTES_LANGUAGES)[number];

export interface ReleaseEntry {
  version: string;
  /** Publication time in Unix seconds, null when the list gave none. */
  pub_date: number | null;
  /** Note lines by language tag, of the languages the page reads. */
  notes: Partial<Record<NotesLanguage, string[]>>;
}

export interface ReleasePage {
  items: ReleaseEntry[];
  /** Another, older page exists. */
  has_more: boolean;
}

const SITE_META = 'meta[name="zelmor-release-site"]';

/** The release site's origin ("https://host[:port]"), or null when the build has none. */
export function releaseSite(): string | null {
  if (typeof document === 'undefined') return null;
  const text = document.querySelector<HTMLMetaElement>(SITE_META)?.content.trim() ?? '';
  if (text === '') return null;
  try {
    const url = new URL(text);
    return url.protocol === 'https:' ? url.origin : null;
  } catch {
    return null;
  }
}

export const BAD_RELEASE_PAGE = 'a lista de versões veio num formato desconhecido';

const isObject = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);

function readNotes(x: unknown): ReleaseEntry['notes'] {
  const notes: ReleaseEntry['notes'] = {};
  if (!isObject(x)) return notes;
  for (const lang of NOTES_LANGUAGES) {
    const lines = Object.hasOwn(x, lang) ? x[lang] : undefined;
    if (Array.isArray(lines)) notes[lang] = lines.filter((l): l is string => typeof l === 'string');
  }
  return notes;
}

/**
 * The release list's answer as the page uses it. A body that is not such a
 * page fails; an item without a version text is left out, a missing date or
 * note list reads as none.
 */
export function readReleasePage(body: unknown): ReleasePage {
  if (!isObject(body) || !Array.isArray(body.items)) throw BAD_RELEASE_PAGE;
  const items: ReleaseEntry[] = [];
  for (const item of body.items) {
    if (!isObject(item) || typeof item.version !== 'string') continue;
    const date = item.pub_date;
    items.push({
      version: item.version,
      pub_date: typeof date === 'number' && Number.isFinite(date) ? date : null,
      notes: readNotes(item.notes),
    });
  }
  return { items, has_more: body.has_more === true };
}

/** Release page n (0 holds the newest); fails with the status number as text outside 200..299. */
export async function fetchReleases(n: number, signal?: AbortSignal): Promise<ReleasePage> {
  const site = releaseSite();
  if (site === null) throw 'este Zelmor não tem site de versões';
  const response = await fetch(`${site}/v1/releases/${PLATFORM}?page=${n}`, {
    credentials: 'omit',
    referrerPolicy: 'no-referrer',
    signal,
  });
  if (response.status < 200 || response.status > 299) throw String(response.status);
  return readReleasePage(await response.json());
}

/** The entry's note lines for the page: those of "pt-BR", else "pt", else "en", else none. */
export function notesFor(entry: ReleaseEntry): string[] {
  for (const lang of NOTES_LANGUAGES) {
    const lines = entry.notes[lang];
    if (lines) return lines;
  }
  return [];
}
