// The parameter dialog's four fields and what the dialog derives from their
// texts and the host's preview.
import type { ParamsDto, Preview } from '../../host/types';
import { keepDigits } from '../../format/digits';
import { paramsKey } from '../../store/state';

export type FieldKey = 'v' | 'k' | 't' | 'm';
export type FieldTexts = Record<FieldKey, string>;

export const FIELDS: readonly { key: FieldKey; label: string }[] = [
  { key: 'v', label: 'Dezenas' },
  { key: 'k', label: 'Por jogo' },
  { key: 't', label: 'Garantia' },
  { key: 'm', label: 'Condição' },
];

export const INCOMPLETE = 'Preencha os quatro campos.';
export const WARNING = 'Confirmar parâmetros diferentes limpa o fechamento atual.';

/** The input's element id; the key rules find the fields by it. */
export const fieldId = (key: FieldKey) => `p-${key}`;

/** What a field keeps of a change: its digits, at most two. */
export const filterField = (text: string) => keepDigits(text, 2);

export function textsOf(p: ParamsDto): FieldTexts {
  return { v: String(p.v), k: String(p.k), t: String(p.t), m: String(p.m) };
}

export function isComplete(f: FieldTexts): boolean {
  return FIELDS.every(({ key }) => /^\d+$/.test(f[key]));
}

export function paramsOf(f: FieldTexts): ParamsDto | null {
  if (!isComplete(f)) return null;
  return { v: Number(f.v), k: Number(f.k), t: Number(f.t), m: Number(f.m) };
}

/** The parameter key of the fields, or "" while one is empty. */
export function fieldsKey(f: FieldTexts): string {
  const p = paramsOf(f);
  return p ? paramsKey(p) : '';
}

/** The four fields of a recent entry such as "15/6/4/5"; null for anything else. */
export function textsFromKey(key: string): FieldTexts | null {
  const parts = key.split('/');
  if (parts.length !== 4 || !parts.every((x) => /^\d{1,2}$/.test(x))) return null;
  const [v, k, t, m] = parts;
  return { v, k, t, m };
}

/** The message row's error: the empty fields first, then the preview's own error. */
export function messageOf(f: FieldTexts, preview: Preview | null): string | null {
  if (!isComplete(f)) return INCOMPLETE;
  if (preview && !preview.valid) return preview.error ?? null;
  return null;
}

/** The formation-count error marks Dezenas and Condição. */
export function badFields(preview: Preview | null): boolean {
  return !!preview && !preview.valid && (preview.error ?? '').startsWith('C(');
}

export function isChanged(f: FieldTexts, current: ParamsDto): boolean {
  const key = fieldsKey(f);
  return key !== '' && key !== paramsKey(current);
}

/** "se 5 das ..." becomes "Se 5 das ... ." */
export function sentenceLine(sentence: string): string {
  const first = sentence.charAt(0);
  const head = first === 's' ? 'S' : first;
  return `${head}${sentence.slice(1)}.`;
}

export function formationsLabel(f: FieldTexts): string {
  return `Formações · C(${f.v || '?'},${f.m || '?'})`;
}
