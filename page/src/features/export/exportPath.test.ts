import { describe, expect, it } from 'vitest';
import { proposedPath, withFormatEnding, type PathDeps } from './exportPath';

describe('the path ending follows the format', () => {
  it.each([
    ['/home/u/Documentos/V15060405A.TXT', 'Csv', '/home/u/Documentos/V15060405A.CSV'],
    ['V15060405A.CSV', 'Txt', 'V15060405A.TXT'],
    ['lista.txt', 'Csv', 'lista.CSV'],
    ['lista.CsV', 'Csv', 'lista.CSV'],
    ['C:\\Users\\u\\Documents\\lista.Txt', 'Txt', 'C:\\Users\\u\\Documents\\lista.TXT'],
    ['relatorio.dat', 'Csv', 'relatorio.dat'],
    ['relatorio', 'Txt', 'relatorio'],
    ['lista.', 'Csv', 'lista.'],
    ['notas.txt.bak', 'Csv', 'notas.txt.bak'],
    ['/pasta.txt/lista', 'Csv', '/pasta.txt/lista'],
    ['lista.txtx', 'Csv', 'lista.txtx'],
    ['', 'Csv', ''],
  ] as const)('%j as %s gives %j', (path, format, expected) => {
    expect(withFormatEnding(path, format)).toBe(expected);
  });
});

describe('the path proposed at opening', () => {
  const deps = (docs: string | null, join: 'ok' | 'fail' = 'ok'): PathDeps & { asked: string[] } => {
    const asked: string[] = [];
    return {
      asked,
      defaultExportName: async (format) => {
        asked.push(format);
        return 'V15060405A.TXT';
      },
      documentsDir: async () => docs,
      joinPath: async (folder, name) => {
        if (join === 'fail') throw 'no join';
        return `${folder.replace(/\/$/, '')}/${name}`;
      },
    };
  };

  it.each([
    ['the last export folder comes first', '/srv/saidas/', '/home/u/Documentos', '/srv/saidas/V15060405A.TXT'],
    ['else the documents folder', '', '/home/u/Documentos', '/home/u/Documentos/V15060405A.TXT'],
    ['else the bare name', '', null, 'V15060405A.TXT'],
  ])('%s', async (_case, last, docs, expected) => {
    const d = deps(docs);
    expect(await proposedPath(d, last)).toBe(expected);
    expect(d.asked).toEqual(['Txt']);
  });

  it('falls back to the bare name when the shell cannot join', async () => {
    expect(await proposedPath(deps('/home/u', 'fail'), '')).toBe('V15060405A.TXT');
  });
});
