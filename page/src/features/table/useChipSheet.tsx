// The sheet of chips the rows copy from, drawn from what the style sheet
// says: four hidden probe chips (plain, highlighted, drawn, both) carry the
// real classes, so colours, weights and the font come from the page's own
// rules and theme, and the text's place inside a chip is measured, not
// guessed. The sheet is drawn anew when the geometry, the theme, the pixel
// ratio or a font changes; until a font has arrived the chips show the
// fallback font, as the page's text does, and are redrawn when it comes.
import { useEffect, useLayoutEffect, useReducer, useRef, useState, type RefObject } from 'react';
import { ROW_H, type TableGeometry } from './geometry';
import {
  FACE_DRAWN,
  FACE_HIT,
  FACES,
  drawSheet,
  sheetPlace,
  type ChipFace,
  type ChipSheet,
  type ChipText,
} from './chipSheet';

const probeClass = (face: number) => `chip on${face & FACE_HIT ? ' hit' : ''}${face & FACE_DRAWN ? ' drawn' : ''}`;
const DIGITS = '0123456789';

/** Hidden chips with the rows' classes, read for the sheet. */
export function ChipProbe({ ref }: { ref: RefObject<HTMLSpanElement | null> }) {
  return (
    <span ref={ref} className="chip-probe" aria-hidden="true">
      {Array.from({ length: FACES }, (_, face) => (
        <span key={face} className={probeClass(face)}>
          <span>
            00
            <i />
          </span>
        </span>
      ))}
    </span>
  );
}

function readFaces(probe: HTMLElement): { faces: ChipFace[]; text: ChipText[]; border: number } | null {
  const chips = [...probe.children] as HTMLElement[];
  if (chips.length !== FACES) return null;
  const faces: ChipFace[] = [];
  const text: ChipText[] = [];
  let border = 1;
  for (const chip of chips) {
    const cs = getComputedStyle(chip);
    const box = chip.getBoundingClientRect();
    // not laid out (the rows hidden): nothing to read yet
    if (box.width === 0) return null;
    const digits = chip.firstElementChild as HTMLElement;
    const t = digits.getBoundingClientRect();
    // a box of no size sits on the text's baseline
    const base = (digits.lastElementChild as HTMLElement).getBoundingClientRect();
    faces.push({
      fill: cs.backgroundColor,
      border: cs.borderTopColor,
      text: cs.color,
      font: `${cs.fontStyle} ${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`,
    });
    text.push({ left: t.left - box.left, advance: t.width / 2, baseline: base.top - box.top });
    border = parseFloat(cs.borderTopWidth) || 0;
  }
  return { faces, text, border };
}

/**
 * Counts the changes the sheet must follow that React does not see: theme,
 * pixel ratio, fonts, and the probe's size (it has none while the rows are
 * not laid out).
 */
function usePageLook(fonts: readonly string[], probe: RefObject<HTMLSpanElement | null>): number {
  const [version, bump] = useReducer((x: number) => x + 1, 0);
  useEffect(() => {
    const chip = probe.current?.firstElementChild;
    if (!chip || typeof ResizeObserver !== 'function') return;
    const ro = new ResizeObserver(bump);
    ro.observe(chip);
    return () => ro.disconnect();
  }, [probe]);
  useEffect(() => {
    const theme = new MutationObserver(bump);
    theme.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme', 'class', 'style'] });
    document.fonts?.addEventListener('loadingdone', bump);
    let ratio: MediaQueryList | undefined;
    const watchRatio = () => {
      ratio?.removeEventListener('change', onRatio);
      ratio = window.matchMedia?.(`(resolution: ${window.devicePixelRatio}dppx)`);
      ratio?.addEventListener('change', onRatio);
    };
    const onRatio = () => {
      watchRatio();
      bump();
    };
    watchRatio();
    return () => {
      theme.disconnect();
      document.fonts?.removeEventListener('loadingdone', bump);
      ratio?.removeEventListener('change', onRatio);
    };
  }, []);
  // ask for the faces the chips use, which nothing else on the page may have loaded yet
  const key = fonts.join('\n');
  useEffect(() => {
    if (!document.fonts) return;
    let live = true;
    const missing = key.split('\n').filter((f) => f && !document.fonts.check(f, DIGITS));
    if (missing.length)
      void Promise.allSettled(missing.map((f) => document.fonts.load(f, DIGITS))).then(() => live && bump());
    return () => {
      live = false;
    };
  }, [key]);
  return version;
}

export function useChipSheet(
  lay: TableGeometry,
  v: number,
  chipLeft: (col: number) => number,
): { sheet: ChipSheet | null; probe: RefObject<HTMLSpanElement | null> } {
  const probe = useRef<HTMLSpanElement>(null);
  const [sheet, setSheet] = useState<ChipSheet | null>(null);
  const [fonts, setFonts] = useState<readonly string[]>([]);
  const version = usePageLook(fonts, probe);
  // before the rows paint: a layout effect's update renders again before the frame is shown
  useLayoutEffect(() => {
    const el = probe.current;
    const read = el && readFaces(el);
    if (!read) return;
    const box = { w: lay.chipW, h: lay.chipH, top: (ROW_H - lay.chipH) / 2, border: read.border };
    const dpr = window.devicePixelRatio || 1;
    setSheet(drawSheet(v, box, read.faces, read.text, dpr, sheetPlace(lay.isGrid, chipLeft, lay.chipW, dpr)));
    setFonts((old) => {
      const now = [...new Set(read.faces.map((f) => f.font))];
      return now.join('\n') === old.join('\n') ? old : now;
    });
  }, [lay.chipW, lay.chipH, lay.fs, lay.isGrid, v, chipLeft, version]);
  return { sheet, probe };
}
