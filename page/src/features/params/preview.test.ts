import { describe, expect, it } from 'vitest';
import type { Count } from '../../host';
import type { ParamsDto, Preview } from '../../host/types';
import { snapshot } from '../../test/fixtures';
import { previewFeed } from './preview';

const base = snapshot().preview;
const answerFor = (p: ParamsDto): Preview => ({ ...base, formations: p.v * 1000 + p.m });

// A host whose answers arrive when the test says so.
function slowHost() {
  const pending: { p: ParamsDto; resolve: (x: Preview) => void; reject: (e: unknown) => void }[] = [];
  const ask = (p: ParamsDto) => new Promise<Preview>((resolve, reject) => pending.push({ p, resolve, reject }));
  const shown: (Count | null)[] = [];
  const feed = previewFeed(ask, (x) => shown.push(x ? x.formations : null));
  const answer = async (i: number) => {
    pending[i].resolve(answerFor(pending[i].p));
    await Promise.resolve();
    await Promise.resolve();
  };
  const fail = async (i: number) => {
    pending[i].reject('Command preview_params not found');
    await Promise.resolve();
    await Promise.resolve();
  };
  return { feed, pending, shown, answer, fail };
}

const p = (v: number, m: number): ParamsDto => ({ v, k: 6, t: 4, m });

describe('parameter preview', () => {
  it('shows only the answer for the latest parameters, whatever the order answers come in', async () => {
    const h = slowHost();
    h.feed.want(p(15, 5));
    h.feed.want(p(16, 5));
    await h.answer(1);
    await h.answer(0);
    expect(h.shown).toEqual([16005]);
  });

  it('drops the preview while a field is empty and ignores the answer that was on its way', async () => {
    const h = slowHost();
    h.feed.want(p(15, 5));
    h.feed.want(null);
    await h.answer(0);
    expect(h.shown).toEqual([null]);
    expect(h.pending).toHaveLength(1);
  });

  it('keeps what it shows when a request fails, and shows nothing after the dialog closed', async () => {
    const h = slowHost();
    h.feed.want(p(15, 5));
    await h.answer(0);
    h.feed.want(p(16, 5));
    await h.fail(1);
    h.feed.want(p(17, 5));
    h.feed.close();
    await h.answer(2);
    expect(h.shown).toEqual([15005]);
  });
});
