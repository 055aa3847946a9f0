import { describe, expect, it } from 'vitest';
import { previewLines, selectionHeader, type PreviewDeps } from './exportPreview';

// The host's answers for parameters 15/6/4/5 and a wheel of 21 games whose
// row i starts with i: enough to see which rows were asked.
const host = (): PreviewDeps & { rowsAsked: number[][] } => {
  const rowsAsked: number[][] = [];
  const row = (i: number) => `${String(i).padStart(2, '0')} 20 21 22 23 24`;
  return {
    rowsAsked,
    exportPreview: async (format, lines) => {
      const all =
        format === 'Txt'
          ? ['; C(15,6,4,5) 21 jogos', ...[1, 2, 3, 4, 5].map(row)]
          : ['d1;d2;d3;d4;d5;d6', ...[1, 2, 3, 4, 5].map((i) => row(i).replace(/ /g, ';'))];
      return all.slice(0, lines).join('\n');
    },
    rowsText: async (indices) => {
      rowsAsked.push(indices);
      return indices.map(row).join('\r\n');
    },
  };
};

describe('the preview lines', () => {
  it('show the header and the first four games of the whole wheel', async () => {
    expect(await previewLines(host(), 'Txt', null)).toEqual([
      '; C(15,6,4,5) 21 jogos',
      '01 20 21 22 23 24',
      '02 20 21 22 23 24',
      '03 20 21 22 23 24',
      '04 20 21 22 23 24',
    ]);
  });

  it('name the size of a selection of three in the header and list its rows', async () => {
    const h = host();
    expect(await previewLines(h, 'Txt', [2, 9, 17])).toEqual([
      '; C(15,6,4,5) 3 jogos',
      '02 20 21 22 23 24',
      '09 20 21 22 23 24',
      '17 20 21 22 23 24',
    ]);
    expect(h.rowsAsked).toEqual([[2, 9, 17]]);
  });

  it('ask only the first four rows of a longer selection, in CSV with semicolons', async () => {
    const h = host();
    expect(await previewLines(h, 'Csv', [1, 3, 5, 7, 9])).toEqual([
      'd1;d2;d3;d4;d5;d6',
      '01;20;21;22;23;24',
      '03;20;21;22;23;24',
      '05;20;21;22;23;24',
      '07;20;21;22;23;24',
    ]);
    expect(h.rowsAsked).toEqual([[1, 3, 5, 7]]);
  });

  it.each([
    ['Txt', '; C(15,6,4,5) 1234 jogos', 1000, '; C(15,6,4,5) 1000 jogos'],
    ['Txt', '; C(15,6,4,5) 0 jogos', 2, '; C(15,6,4,5) 2 jogos'],
    ['Csv', 'd1;d2;d3;d4;d5;d6', 3, 'd1;d2;d3;d4;d5;d6'],
  ] as const)('rewrite a %s header %j for %i rows as %j', (format, header, count, expected) => {
    expect(selectionHeader(header, format, count)).toBe(expected);
  });
});
