// The table's row elements, written directly rather than rendered. A fling
// gives every drawn row another game at every frame; rendered through React,
// each such row left a few kilobytes of elements, props, effects and texts
// behind, and the young-generation collections that this garbage set off
// landed inside scroll frames. A slot keeps its elements and what it shows,
// and painting it writes only what changed: its classes, offset, texts,
// label, badge and canvas. A row not loaded yet shows "…" alone. The scroll
// figures before and after, and what was tried and not kept: page/BENCHMARKS.md,
// "Scrolling the table of games".
import { twoDigits } from '../../format/formats';
import { paintRow, rowRuns, type ChipRun, type ChipSheet } from './chipSheet';
import { ROW_H, type TableGeometry } from './geometry';
import { gameHits, gameNumbers, rowTop, type RowPage } from './paging';
import { ordinalInt, rowInt } from './texts';

export interface RowLook {
  lay: TableGeometry;
  v: number;
  k: number;
  /** The highlighted number, or null. */
  q: number | null;
  sorteadas: ReadonlySet<number>;
  /** The best hit count of the draw check, or null. */
  maiorAcerto: number | null;
  mostrarOrd: boolean;
  /** The x of a chip in number column `col`. */
  chipLeft(col: number): number;
  /** The width of the number columns. */
  numsW: number;
  sheet: ChipSheet | null;
}

// Every row a fling draws gets its label anew: put together from kept texts
// in one join, it leaves one string behind, not a string for every number
// and every piece added.
const TWO_DIGITS = Array.from({ length: 100 }, (_, n) => twoDigits(n));
const labelParts: string[] = [];
/** The runs of the row being painted, used only while it paints. */
const paintRuns: ChipRun[] = [];
const NO_RUNS: readonly ChipRun[] = [];

/** The game's numbers as the chips say them, for assistive technology and the tests. */
export function numbersLabel(numbers: ArrayLike<number>): string {
  labelParts.length = numbers.length;
  for (let i = 0; i < numbers.length; i++) {
    const n = numbers[i];
    labelParts[i] = n < 100 ? TWO_DIGITS[n] : String(n);
  }
  return labelParts.join(' ');
}

const PH = 1;
const SEL = 2;
const HAS = 4;
const CUR = 8;
/** The line's class for each combination of the bits above; a selected line shows no "has" tint. */
const CLASSES = Array.from(
  { length: 16 },
  (_, f) => `trow${f & PH ? ' ph' : ''}${f & SEL ? ' sel' : f & HAS ? ' has' : ''}${f & CUR ? ' cur' : ''}`,
);

export function rowClass(loaded: boolean, selected: boolean, highlighted: boolean, isCursor: boolean): string {
  return CLASSES[(loaded ? 0 : PH) | (selected ? SEL : 0) | (highlighted ? HAS : 0) | (isCursor ? CUR : 0)];
}

function span(className: string): [HTMLSpanElement, Text] {
  const el = document.createElement('span');
  el.className = className;
  const text = document.createTextNode('');
  el.appendChild(text);
  return [el, text];
}

/** One row element and what it shows. */
class Slot {
  readonly el = document.createElement('div');
  private readonly idx: Text;
  private readonly nums = document.createElement('canvas');
  private readonly right = document.createElement('span');
  private readonly badge: HTMLSpanElement;
  private readonly badgeText: Text;
  private readonly ord: HTMLSpanElement;
  private readonly ordText: Text;
  /** The position, page, entry and look last painted; a page of null means never painted. */
  private pos = -1;
  private page: RowPage | undefined | null = null;
  private at = -1;
  private look: RowLook | null = null;

  constructor() {
    const [idxEl, idx] = span('tidx');
    this.idx = idx;
    [this.badge, this.badgeText] = span('hbadge');
    [this.ord, this.ordText] = span('tord');
    this.nums.className = 'tnums';
    this.nums.setAttribute('role', 'img');
    this.right.className = 'tright';
    this.el.append(idxEl, this.nums, this.right);
  }

  paint(pos: number, page: RowPage | undefined, at: number, look: RowLook, selected: boolean, isCursor: boolean) {
    const loaded = page !== undefined;
    const cls = rowClass(loaded, selected, loaded && page.highlighted[at] === 1, isCursor);
    if (this.el.className !== cls) this.el.className = cls;
    if (pos !== this.pos) {
      this.pos = pos;
      this.el.style.top = `${rowTop(pos)}px`;
      this.el.dataset.pos = String(pos);
    }
    // a placeholder looks the same at every position, which the first fling
    // through a wheel draws in most rows of every frame
    if (page === this.page && look === this.look && (at === this.at || !loaded)) return;
    this.page = page;
    this.at = at;
    this.look = look;
    if (loaded) this.showRow(page, at, look);
    else this.showPlaceholder(look);
  }

  private showRow(page: RowPage, at: number, look: RowLook) {
    const index = page.index[at];
    this.idx.data = rowInt(index);
    this.el.dataset.row = String(index);
    const game = gameNumbers(page, at);
    this.nums.setAttribute('aria-label', numbersLabel(game));
    this.nums.removeAttribute('aria-hidden');
    paintRow(
      this.nums,
      look.numsW,
      ROW_H,
      rowRuns(game, look.lay.isGrid, look.chipLeft, look.q, look.sorteadas, paintRuns),
      look.sheet,
    );
    const hits = gameHits(page, at);
    if (hits === null) this.badge.remove();
    else {
      this.badge.className = hits === look.maiorAcerto ? 'hbadge best' : 'hbadge';
      this.badge.title = `${hits} acertos`;
      this.badgeText.data = String(hits);
      if (!this.badge.isConnected) this.right.prepend(this.badge);
    }
    if (!look.mostrarOrd) this.ord.remove();
    else {
      this.ordText.data = `#${ordinalInt(page.ordinalHigh[at], page.ordinalLow[at])}`;
      if (!this.ord.isConnected) this.right.append(this.ord);
    }
  }

  private showPlaceholder(look: RowLook) {
    this.idx.data = '…';
    delete this.el.dataset.row;
    this.nums.removeAttribute('aria-label');
    this.nums.setAttribute('aria-hidden', 'true');
    paintRow(this.nums, look.numsW, ROW_H, NO_RUNS, look.sheet);
    this.badge.remove();
    this.ord.remove();
  }
}

/**
 * The fixed set of row elements in the rows' box, one per slot: a slot is
 * given a position to draw, or taken out of the box while it has none.
 */
export class RowSlots {
  private readonly slots: Slot[] = [];

  /** Paints slot `slot` in `box` with the row at position `pos` (its page entry `at`). */
  paint(
    box: HTMLElement,
    slot: number,
    pos: number,
    page: RowPage | undefined,
    at: number,
    look: RowLook,
    selected: boolean,
    isCursor: boolean,
  ) {
    while (this.slots.length <= slot) this.slots.push(new Slot());
    const s = this.slots[slot];
    s.paint(pos, page, at, look, selected, isCursor);
    if (s.el.parentNode !== box) box.appendChild(s.el);
  }

  /** Takes every slot from `slot` on out of the box. */
  clearFrom(slot: number) {
    for (let s = slot; s < this.slots.length; s++) this.slots[s].el.remove();
  }

  /** Takes one slot out of the box. */
  clear(slot: number) {
    this.slots[slot]?.el.remove();
  }
}
