import { afterEach, describe, expect, it, vi } from 'vitest';
import { api } from './api';
import { errorText, INVALID_ANSWER, setTransport, type Args } from './bridge';
import { inShell } from './invoke';

function record() {
  const calls: { cmd: string; args: Args }[] = [];
  setTransport({
    invoke: async (cmd, args) => {
      calls.push({ cmd, args });
      return null;
    },
    listen: async () => () => undefined,
  });
  return calls;
}

afterEach(() => setTransport(undefined));

describe('api', () => {
  const p = { v: 15, k: 6, t: 4, m: 5 };
  const o = { auto_stop: true, time_limit_secs: 30, warn_clear: true, seed: 59087 };
  const q = { dezena: 7, only_highlighted: false, draw: [1, 2] };

  it.each<[string, () => Promise<unknown>, string, Args]>([
    ['restaurarSessao', () => api.restaurarSessao(p, o), 'restaurar_sessao', { p, o }],
    ['maquina', () => api.maquina(), 'maquina', {}],
    ['leituraSistema', () => api.leituraSistema(), 'leitura_sistema', {}],
    ['snapshot', () => api.snapshot(), 'snapshot', {}],
    ['samples', () => api.samples(), 'samples', {}],
    ['tooltip', () => api.tooltip('mark'), 'tooltip_for', { id: 'mark' }],
    ['previewParams', () => api.previewParams(p), 'preview_params', { p }],
    ['setParams', () => api.setParams(p), 'set_params', { p }],
    ['swapParams', () => api.swapParams(), 'swap_params', {}],
    ['setOptions', () => api.setOptions(o), 'set_options', { o }],
    ['newSeed', () => api.newSeed(), 'new_seed', {}],
    ['start', () => api.start('Rule'), 'start', { mode: 'Rule' }],
    ['stop', () => api.stop(), 'stop', {}],
    ['shutdownAndExit', () => api.shutdownAndExit(), 'shutdown_and_exit', {}],
    ['clearNeedsConfirm', () => api.clearNeedsConfirm(), 'clear_needs_confirm', {}],
    ['clear', () => api.clear(), 'clear', {}],
    ['mark', () => api.mark(), 'mark', {}],
    ['restore', () => api.restore(), 'restore', {}],
    ['rows', () => api.rows(200, 100, q), 'rows', { offset: 200, limit: 100, query: q }],
    ['rowsPage', () => api.rowsPage(200, 100, q, (t) => t), 'rows', { offset: 200, limit: 100, query: q }],
    ['countWith', () => api.countWith(7), 'count_with', { dezena: 7 }],
    ['nextWith', () => api.nextWith(7, 3, false), 'next_with', { dezena: 7, from: 3, forward: false }],
    ['findOrdinal', () => api.findOrdinal(99n), 'find_ordinal', { ordinal: 99n }],
    ['frequency', () => api.frequency(), 'frequency', {}],
    ['checkDraw', () => api.checkDraw([1, 5]), 'check_draw', { draw: [1, 5] }],
    ['layoutFor', () => api.layoutFor(25, 900), 'layout_for', { v: 25, px: 900 }],
    ['rowsText', () => api.rowsText([1, 3]), 'rows_text', { indices: [1, 3] }],
    ['hits', () => api.hits(), 'hits', {}],
    ['hitsProgress', () => api.hitsProgress(), 'hits_progress', {}],
    ['hitsCancel', () => api.hitsCancel(), 'hits_cancel', {}],
    ['defaultExportName', () => api.defaultExportName('Csv'), 'default_export_name', { format: 'Csv' }],
    ['exportPreview', () => api.exportPreview('Txt', 5), 'export_preview', { format: 'Txt', lines: 5 }],
    ['exportText', () => api.exportText('Txt'), 'export_text', { format: 'Txt' }],
    ['export', () => api.export('/a/b.txt', 'Txt'), 'export', { path: '/a/b.txt', format: 'Txt' }],
    [
      'exportRows',
      () => api.exportRows('/a/b.csv', 'Csv', [2]),
      'export_rows',
      { path: '/a/b.csv', format: 'Csv', indices: [2] },
    ],
    ['updateCheck', () => api.updateCheck('pt-BR'), 'update_check', { lang: 'pt-BR' }],
    ['updateDownload', () => api.updateDownload(), 'update_download', {}],
    ['updateInstall', () => api.updateInstall(), 'update_install', {}],
  ])('%s invokes its command with the host argument keys', async (_name, call, cmd, args) => {
    const calls = record();
    await call();
    expect(calls).toEqual([{ cmd, args }]);
  });

  it('has a wrapper for every command it lists and no other', () => {
    expect(Object.keys(api)).toHaveLength(38);
  });

  it('passes the host error text on unchanged', async () => {
    setTransport({
      invoke: () => Promise.reject('Ação indisponível agora.'),
      listen: async () => () => undefined,
    });
    await expect(api.start('Full')).rejects.toBe('Ação indisponível agora.');
  });

  it('fails every command outside the shell', async () => {
    setTransport(null);
    expect(inShell()).toBe(false);
    await expect(api.snapshot()).rejects.toBeTypeOf('string');
    await expect(api.rowsPage(0, 1, q, (t) => t)).rejects.toBe('Fora do aplicativo.');
  });

  it('gives a reader the text of a transport that answers values', async () => {
    setTransport({ invoke: async () => ({ total_rows: 0, rows: [] }), listen: async () => () => undefined });
    await expect(api.rowsPage(0, 1, q, (t) => t)).resolves.toBe('{"total_rows":0,"rows":[]}');
  });
});

describe('errorText', () => {
  it('reads the text of every rejection form a web view gives', () => {
    expect(errorText('x')).toBe('x');
    expect(errorText(new Error('Nada para limpar agora.'))).toBe('Nada para limpar agora.');
    expect(errorText({ message: 'm' })).toBe('m');
    expect(errorText(42)).toBe('42');
  });
});

describe('the shell transport', () => {
  afterEach(() => vi.unstubAllGlobals());
  const shell = (invoke: () => Promise<unknown>) => vi.stubGlobal('window', { __ZELMOR_INTERNALS__: { invoke } });

  it('gives the answer with its keys in the order the host wrote them', async () => {
    shell(async () => '{"params":{"t":4,"k":6,"m":5,"v":15},"prev_params":null}');
    const snap = await api.snapshot();
    expect(Object.keys(snap.params)).toEqual(['t', 'k', 'm', 'v']);
    expect(snap.prev_params).toBeNull();
  });

  it('keeps the integers past 2^53 of the answers that carry them whole', async () => {
    const preview =
      '{"formations":1832624140942590534,"full_wheel":9007199254740993,"lower_bound":9007199254740991,"memory_bytes":25656738973196267476}';
    shell(async () => preview);
    await expect(api.previewParams({ v: 64, k: 32, t: 32, m: 32 })).resolves.toEqual({
      formations: 1832624140942590534n,
      full_wheel: 9007199254740993n,
      lower_bound: 9007199254740991,
      memory_bytes: 25656738973196267476n,
    });
    shell(async () => `{"preview":${preview},"total":3}`);
    const snap = await api.snapshot();
    expect([snap.preview.formations, snap.total]).toEqual([1832624140942590534n, 3]);
    shell(
      async () =>
        '{"total_rows":1,"rows":[{"index":1,"numbers":[1],"ordinal":376007743224409378,"highlighted":false,"hits":null}]}',
    );
    const rows = await api.rows(0, 1, { dezena: 1, only_highlighted: true, draw: [] });
    expect(rows.rows[0].ordinal).toBe(376007743224409378n);
  });

  it('sends a bigint argument with all its digits, as the text of the arguments', async () => {
    const invoke = vi.fn(async () => 'null');
    shell(invoke);
    await api.findOrdinal(376007743224409378n);
    await api.findOrdinal(18446744073709551615n);
    await api.nextWith(7, 3, true);
    expect(invoke.mock.calls).toEqual([
      ['find_ordinal', '{"ordinal":376007743224409378}'],
      ['find_ordinal', '{"ordinal":18446744073709551615}'],
      ['next_with', { dezena: 7, from: 3, forward: true }],
    ]);
  });

  it('gives a reader the answer text exactly as the host wrote it', async () => {
    const text = '{"total_rows":1, "rows":[]}';
    shell(async () => text);
    await expect(api.rowsPage(0, 1, { dezena: null, only_highlighted: false, draw: [] }, (t) => t)).resolves.toBe(text);
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ['an answer that is not JSON', async () => '{"v":', INVALID_ANSWER],
    ['an answer that is not text', async () => ({ v: 15 }), INVALID_ANSWER],
    [
      'a rejection with an Error',
      () => Promise.reject(new Error('Ação indisponível agora.')),
      'Ação indisponível agora.',
    ],
  ])('fails %s with its text', async (_name, invoke, text) => {
    shell(invoke);
    await expect(api.snapshot()).rejects.toBe(text);
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ['an answer that is not text', async () => ({ v: 15 }), INVALID_ANSWER],
    [
      'a rejection with an Error',
      () => Promise.reject(new Error('Ação indisponível agora.')),
      'Ação indisponível agora.',
    ],
  ])('fails a read answer on %s with its text', async (_name, invoke, text) => {
    shell(invoke);
    const read = vi.fn((t: string) => t);
    await expect(api.rowsPage(0, 1, { dezena: null, only_highlighted: false, draw: [] }, read)).rejects.toBe(text);
    expect(read).not.toHaveBeenCalled();
  });
});
