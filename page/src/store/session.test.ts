import { describe, expect, it } from 'vitest';
import { snapshot } from '../test/fixtures';
import { readSavedSession, sessionToSave, SESSION_KEY, writeSavedSession } from './session';
import { initialState } from './state';

function storage(text: string | null) {
  const data = new Map<string, string>(text === null ? [] : [[SESSION_KEY, text]]);
  return { getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v), data };
}

describe('saved session', () => {
  it.each([null, '', '{not json', '[1,2]', '"texto"', 'null'])('reads %j as the empty record', (text) => {
    expect(readSavedSession(storage(text))).toEqual({});
  });

  it('reads whatever object was stored without checking it', () => {
    expect(readSavedSession(storage('{"tema":"escuro","x":1}'))).toEqual({ tema: 'escuro', x: 1 });
  });

  it('saves nothing before the first snapshot, then the host values in key order', () => {
    const s = initialState({ tema: 'claro' });
    expect(sessionToSave(s)).toBeNull();
    const saved = sessionToSave({ ...s, snap: snapshot() });
    expect(Object.keys(saved!)).toEqual([
      'params',
      'options',
      'tema',
      'recentes',
      'pastaExport',
      'painel',
      'historico',
    ]);
    expect(saved).toMatchObject({ params: { v: 15, k: 6, t: 4, m: 5 }, tema: 'claro' });
  });

  it('writes the same text whatever order the host keys arrived in', () => {
    const s = initialState();
    const inOrder = sessionToSave({ ...s, snap: snapshot() });
    const shuffled = sessionToSave({
      ...s,
      snap: snapshot({
        params: { t: 4, m: 5, v: 15, k: 6 },
        options: { seed: 59087, warn_clear: true, time_limit_secs: 30, auto_stop: true },
      }),
    });
    expect(JSON.stringify(shuffled)).toBe(JSON.stringify(inOrder));
    expect(Object.keys(shuffled!.params!)).toEqual(['v', 'k', 't', 'm']);
    expect(Object.keys(shuffled!.options!)).toEqual(['auto_stop', 'time_limit_secs', 'warn_clear', 'seed']);
  });

  it('ignores a storage that refuses writes', () => {
    const refusing = {
      getItem: () => null,
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    };
    expect(() => writeSavedSession('{}', refusing)).not.toThrow();
    const st = storage(null);
    writeSavedSession('{"a":1}', st);
    expect(st.data.get('zelmor.v2')).toBe('{"a":1}');
  });
});
