// The rows' chips drawn on a canvas instead of as elements. Every chip a row
// can show (a number in one of its four faces) is drawn once into a sheet at
// the screen's pixel ratio; a row's canvas then copies its chips from the
// sheet, pixel for pixel. A row given another game costs one canvas repaint
// instead of the style and layout of a dozen elements, which is what a fling
// replaces in every row of every frame.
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

export interface Stamp {
  n: number;
  face: number;
  /** The chip's left edge in the row's number box, CSS px. */
  x: number;
}

export function faceOf(n: number, q: number | null, drawn: ReadonlySet<number>): number {
  return (n === q ? FACE_HIT : 0) | (drawn.has(n) ? FACE_DRAWN : 0);
}

/** The chips of one game: each at its column's x (the number's in the grid, its place in the sequence). */
export function rowStamps(
  numbers: readonly number[],
  grid: boolean,
  chipLeft: (col: number) => number,
  q: number | null,
  drawn: ReadonlySet<number>,
): Stamp[] {
  return numbers.map((n, i) => ({ n, face: faceOf(n, q, drawn), x: chipLeft(grid ? n - 1 : i) }));
}

/** A length in device pixels, as the page snaps box edges. */
export const devicePx = (cssPx: number, dpr: number) => Math.round(cssPx * dpr);

/** How far x lies from the device pixel its box edge is drawn on, in CSS px. */
export const snapShift = (cssPx: number, dpr: number) => cssPx - devicePx(cssPx, dpr) / dpr;

/** The sheet: chip (n, face) is the device-pixel rectangle at column n - 1, row face. */
export interface ChipSheet {
  canvas: HTMLCanvasElement;
  dpr: number;
  box: ChipBox;
  /** Chip width and height in device pixels. */
  w: number;
  h: number;
}

/**
 * `shift` is how far the chips' boxes lie left of where their edges are drawn:
 * a chip at x = 0.5 has its edges on pixel 1 but its text at 0.5 + the text's
 * offset, as the page would set it.
 */
export function drawSheet(v: number, box: ChipBox, faces: readonly ChipFace[], text: readonly ChipText[], dpr: number, shift = 0): ChipSheet | null {
  const w = devicePx(box.w, dpr);
  const h = devicePx(box.h, dpr);
  const b = devicePx(box.border, dpr);
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, v * w);
  canvas.height = FACES * h;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'alphabetic';
  for (let face = 0; face < FACES; face++) {
    const f = faces[face];
    const t = text[face];
    ctx.font = f.font;
    for (let n = 1; n <= v; n++) {
      const x = (n - 1) * w;
      const y = face * h;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = f.border;
      ctx.fillRect(x, y, w, h);
      ctx.fillStyle = f.fill;
      ctx.fillRect(x + b, y + b, w - 2 * b, h - 2 * b);
      // each digit centred in its tabular box, as the page sets them
      ctx.setTransform(dpr, 0, 0, dpr, x, y);
      ctx.fillStyle = f.text;
      const digits = twoDigits(n);
      for (let i = 0; i < digits.length; i++) ctx.fillText(digits[i], shift + t.left + (i + 0.5) * t.advance, t.baseline);
    }
  }
  return { canvas, dpr, box, w, h };
}

/** Paints a row's chips onto its canvas, sized to `width` CSS px by the row height. */
export function paintRow(canvas: HTMLCanvasElement, width: number, rowH: number, stamps: readonly Stamp[], sheet: ChipSheet | null) {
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
  for (const s of stamps) ctx.drawImage(sheet.canvas, (s.n - 1) * sheet.w, s.face * sheet.h, sheet.w, sheet.h, devicePx(s.x, dpr), y, sheet.w, sheet.h);
}
