// The rows' chips drawn on a canvas instead of as elements. Every chip a row
// can show (a number in one of its four faces) is drawn once into a sheet at
// the screen's pixel ratio; a row's canvas then copies its chips from the
// sheet, pixel for pixel. A row given another game costs one canvas repaint
// instead of the style and layout of a dozen elements, which is what a fling
// replaces in every row of every frame. In the grid the sheet is laid out as
// a row holding every number, so a run of consecutive numbers in one face is
// copied at once.
import { twoDigits } from '../../format/formats';

/** Face bits: the highlighted number, a number of the draw; 0 is a plain chip. */
export const FACE_HIT = 1;
export const FACE_DRAWN = 2;
export const FACES = 4;

/** How one face looks, as the page's style sheet has it (read from a probe chip). */
export interface ChipFace {
  fill: string;
  border: string;
  text: string;
  /** The canvas font: style, weight, size and family. */
  font: string;
}

/** Where a chip's text sits, in CSS px from the chip's top left corner. */
export interface ChipText {
  /** The left edge of the first digit's box. */
  left: number;
  /** The width of one digit (the page draws tabular digits). */
  advance: number;
  baseline: number;
}

export interface ChipBox {
  w: number;
  h: number;
  /** The chip's offset from the row's top. */
  top: number;
  border: number;
}

/** Consecutive chips of one row copied from the sheet at once: numbers `n`..`last`, all in one face. */
export interface ChipRun {
  n: number;
  last: number;
  face: number;
  /** The first chip's left edge in the row's number box, CSS px. */
  x: number;
}

export function faceOf(n: number, q: number | null, drawn: ReadonlySet<number>): number {
  return (n === q ? FACE_HIT : 0) | (drawn.has(n) ? FACE_DRAWN : 0);
}

/**
 * The chips of one game: each at its column's x (the number's in the grid,
 * its place in the sequence). In the grid, where the sheet lies as the row
 * does, numbers that follow each other in one face make one run. Given
 * `into`, the runs are written over its entries and it is returned cut to
 * them, so a row painted at every frame of a fling leaves no runs behind.
 */
export function rowRuns(
  numbers: ArrayLike<number>,
  grid: boolean,
  chipLeft: (col: number) => number,
  q: number | null,
  drawn: ReadonlySet<number>,
  into: ChipRun[] = [],
): ChipRun[] {
  let count = 0;
  let run: ChipRun | null = null;
  for (let i = 0; i < numbers.length; i++) {
    const n = numbers[i];
    const face = faceOf(n, q, drawn);
    if (grid && run && n === run.last + 1 && face === run.face) {
      run.last = n;
      continue;
    }
    const x = chipLeft(grid ? n - 1 : i);
    run = into[count];
    if (run) {
      run.n = n;
      run.last = n;
      run.face = face;
      run.x = x;
    } else into.push((run = { n, last: n, face, x }));
    count++;
  }
  into.length = count;
  return into;
}

/** A length in device pixels, as the page snaps box edges. */
export const devicePx = (cssPx: number, dpr: number) => Math.round(cssPx * dpr);

/** How far x lies from the device pixel its box edge is drawn on, in CSS px. */
export const snapShift = (cssPx: number, dpr: number) => cssPx - devicePx(cssPx, dpr) / dpr;

/** Where chip n lies in the sheet: its box's left edge in device px, its own in CSS px (the text is set from it). */
export interface SheetPlace {
  dev(n: number): number;
  css(n: number): number;
}

/**
 * In the grid, chip n lies at its column, so the sheet is a row holding
 * every number. In the sequence a number has no column: the chips lie side
 * by side, two device pixels apart, each the same fraction of a pixel off
 * its drawn edge as the first place's, where every place of the sequence
 * lies too.
 */
export function sheetPlace(grid: boolean, chipLeft: (col: number) => number, chipW: number, dpr: number): SheetPlace {
  if (grid) return { dev: (n) => devicePx(chipLeft(n - 1), dpr), css: (n) => chipLeft(n - 1) };
  const first = chipLeft(0);
  const shift = snapShift(first, dpr);
  const dev = (n: number) => devicePx(first, dpr) + (n - 1) * (devicePx(chipW, dpr) + 2);
  return { dev, css: (n) => dev(n) / dpr + shift };
}

/** The sheet: chip (n, face) is the device-pixel rectangle at `xs[n - 1]`, row `face`. */
export interface ChipSheet {
  canvas: HTMLCanvasElement;
  dpr: number;
  box: ChipBox;
  /** Chip width and height in device pixels. */
  w: number;
  h: number;
  /** Each number's chip's left edge in the sheet, device px. */
  xs: readonly number[];
}

/**
 * Each chip's box is drawn on the device pixel the page snaps its edge to
 * and its text at the chip's exact place, as the page sets it; so a chip
 * copied to a place as far off its pixel looks as the page would draw it.
 */
export function drawSheet(
  v: number,
  box: ChipBox,
  faces: readonly ChipFace[],
  text: readonly ChipText[],
  dpr: number,
  place: SheetPlace,
): ChipSheet | null {
  const w = devicePx(box.w, dpr);
  const h = devicePx(box.h, dpr);
  const b = devicePx(box.border, dpr);
  const xs = Array.from({ length: v }, (_, i) => place.dev(i + 1));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, (xs.at(-1) ?? 0) + w);
  canvas.height = FACES * h;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'alphabetic';
  for (let face = 0; face < FACES; face++) {
    const f = faces[face];
    const t = text[face];
    ctx.font = f.font;
    const y = face * h;
    for (let n = 1; n <= v; n++) {
      const x = xs[n - 1];
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = f.border;
      ctx.fillRect(x, y, w, h);
      ctx.fillStyle = f.fill;
      ctx.fillRect(x + b, y + b, w - 2 * b, h - 2 * b);
      // each digit centred in its tabular box, as the page sets them
      ctx.setTransform(dpr, 0, 0, dpr, 0, y);
      ctx.fillStyle = f.text;
      const digits = twoDigits(n);
      for (let i = 0; i < digits.length; i++)
        ctx.fillText(digits[i], place.css(n) + t.left + (i + 0.5) * t.advance, t.baseline);
    }
  }
  return { canvas, dpr, box, w, h, xs };
}

/** Paints a row's chips onto its canvas, sized to `width` CSS px by the row height. */
export function paintRow(
  canvas: HTMLCanvasElement,
  width: number,
  rowH: number,
  runs: readonly ChipRun[],
  sheet: ChipSheet | null,
) {
  const dpr = sheet?.dpr ?? 1;
  const cw = devicePx(width, dpr);
  const ch = devicePx(rowH, dpr);
  // resizing clears the canvas, so it happens only when the geometry or the ratio changed
  if (canvas.width !== cw || canvas.height !== ch) {
    canvas.width = cw;
    canvas.height = ch;
  }
  const ctx = canvas.getContext('2d');
  if (!ctx) return;
  ctx.clearRect(0, 0, cw, ch);
  if (!sheet) return;
  const y = devicePx(sheet.box.top, dpr);
  for (const r of runs) {
    const sx = sheet.xs[r.n - 1];
    const sw = sheet.xs[r.last - 1] + sheet.w - sx;
    ctx.drawImage(sheet.canvas, sx, r.face * sheet.h, sw, sheet.h, devicePx(r.x, dpr), y, sw, sheet.h);
  }
}
