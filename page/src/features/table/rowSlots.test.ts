// @vitest-environment jsdom
import { beforeAll, describe, expect, it } from 'vitest';
import { chipPlacement, tableGeometry } from './geometry';
import { packRows } from './paging';
import { RowSlots, rowClass, type RowLook } from './rowSlots';

const lay = tableGeometry(960, 25, 15, 'grid');
const chips = chipPlacement(lay, 25, 15);
const lookWith = (over: Partial<RowLook> = {}): RowLook => ({
  lay,
  v: 25,
  k: 15,
  q: null,
  sorteadas: new Set(),
  maiorAcerto: null,
  mostrarOrd: true,
  chipLeft: chips.left,
  numsW: chips.width,
  sheet: null,
  ...over,
});
const page = packRows([
  { index: 1234, numbers: [1, 2, 3, 9], ordinal: 9_876_543, highlighted: false, hits: null },
  { index: 1235, numbers: [4, 7, 25], ordinal: 12, highlighted: true, hits: 3 },
]);

/** What a row element says, as the tests and assistive technology read it. */
function shown(el: Element) {
  const row = el as HTMLElement;
  const nums = row.querySelector('.tnums')!;
  return {
    cls: row.className,
    top: row.style.top,
    pos: row.dataset.pos,
    row: row.dataset.row,
    idx: row.querySelector('.tidx')!.textContent,
    label: nums.getAttribute('aria-label'),
    hidden: nums.getAttribute('aria-hidden'),
    right: [...row.querySelector('.tright')!.children].map(
      (c) => `${c.className}:${c.textContent}${c.getAttribute('title') ? ` (${c.getAttribute('title')})` : ''}`,
    ),
  };
}

beforeAll(() => {
  // jsdom draws nothing; the rows paint without a context
  HTMLCanvasElement.prototype.getContext = () => null;
});

describe('row slots', () => {
  it('shows a row, a placeholder and the row again in one element, each as if drawn anew', () => {
    const box = document.createElement('div');
    const slots = new RowSlots();
    const look = lookWith();
    slots.paint(box, 0, 1233, page, 0, look, false, true);
    const row = {
      cls: 'trow cur',
      top: `${4 + 1233 * 23}px`,
      pos: '1233',
      row: '1234',
      idx: '1.234',
      label: '01 02 03 09',
      hidden: null,
      right: ['tord:#9.876.543'],
    };
    expect(shown(box.children[0])).toEqual(row);

    slots.paint(box, 0, 5000, undefined, 0, look, false, false);
    expect(shown(box.children[0])).toEqual({
      cls: 'trow ph',
      top: `${4 + 5000 * 23}px`,
      pos: '5000',
      row: undefined,
      idx: '…',
      label: null,
      hidden: 'true',
      right: [],
    });
    // another placeholder position moves the element alone
    slots.paint(box, 0, 5001, undefined, 1, look, false, false);
    expect(shown(box.children[0])).toMatchObject({ pos: '5001', idx: '…', hidden: 'true' });

    slots.paint(box, 0, 1233, page, 0, look, false, true);
    expect(shown(box.children[0])).toEqual(row);
    // the next entry of the same page
    slots.paint(box, 0, 1234, page, 1, look, false, false);
    expect(shown(box.children[0])).toMatchObject({
      cls: 'trow has',
      row: '1235',
      idx: '1.235',
      label: '04 07 25',
      right: ['hbadge:3 (3 acertos)', 'tord:#12'],
    });
    expect(box.children).toHaveLength(1);
  });

  it.each([
    ['plain', lookWith({ mostrarOrd: false }), false, false, { cls: 'trow has', right: ['hbadge:3 (3 acertos)'] }],
    [
      'the best hits, ordinals shown',
      lookWith({ maiorAcerto: 3 }),
      false,
      false,
      { cls: 'trow has', right: ['hbadge best:3 (3 acertos)', 'tord:#12'] },
    ],
    [
      'selected, which hides the highlight tint',
      lookWith({ maiorAcerto: 4 }),
      true,
      false,
      { cls: 'trow sel', right: ['hbadge:3 (3 acertos)', 'tord:#12'] },
    ],
    [
      'selected under the cursor',
      lookWith(),
      true,
      true,
      { cls: 'trow sel cur', right: ['hbadge:3 (3 acertos)', 'tord:#12'] },
    ],
  ])('marks a row %s, over whatever the slot showed before', (_name, look, selected, isCursor, expected) => {
    const box = document.createElement('div');
    const slots = new RowSlots();
    slots.paint(box, 0, 0, page, 0, lookWith({ maiorAcerto: 3 }), false, false);
    slots.paint(box, 0, 1, page, 1, look, selected, isCursor);
    expect(shown(box.children[0])).toMatchObject({ ...expected, row: '1235', label: '04 07 25' });
  });

  it('takes slots without a position out of the box and gives them back', () => {
    const box = document.createElement('div');
    const slots = new RowSlots();
    const look = lookWith();
    for (let s = 0; s < 3; s++) slots.paint(box, s, s, page, s % 2, look, false, false);
    slots.clear(1);
    slots.clearFrom(2);
    expect([...box.children].map((e) => (e as HTMLElement).dataset.pos)).toEqual(['0']);
    slots.paint(box, 1, 1, page, 1, look, false, false);
    expect([...box.children].map((e) => (e as HTMLElement).dataset.pos)).toEqual(['0', '1']);
  });

  it.each([
    [true, false, false, false, 'trow'],
    [false, false, false, false, 'trow ph'],
    [true, true, true, false, 'trow sel'],
    [true, false, true, true, 'trow has cur'],
  ])(
    'classes a line loaded %s, selected %s, highlighted %s, cursor %s as "%s"',
    (loaded, selected, highlighted, isCursor, cls) => {
      expect(rowClass(loaded, selected, highlighted, isCursor)).toBe(cls);
    },
  );
});
