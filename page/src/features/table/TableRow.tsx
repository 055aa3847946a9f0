// One line of the table: row number, the numbers as a grid or a sequence,
// the hits badge and the ordinal. A row not loaded yet shows "…" alone.
// The line is placed by its offset and its numbers are a canvas copied from
// the chip sheet, so a line given another row changes two texts and repaints
// one canvas; the numbers stay readable as the canvas's label. The row is
// read from its packed page.
import { memo, useLayoutEffect, useRef } from 'react';
import { twoDigits } from '../../format/formats';
import { paintRow, rowRuns, type ChipSheet } from './chipSheet';
import { ROW_H, type TableGeometry } from './geometry';
import { gameHits, gameNumbers, rowTop, type RowPage } from './paging';
import { rowInt } from './texts';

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

interface Props {
  pos: number;
  /** The page holding the row, undefined while it loads; the row is its entry `at`. */
  page: RowPage | undefined;
  at: number;
  look: RowLook;
  selected: boolean;
  isCursor: boolean;
}

// Every row a fling draws gets its label anew: put together from kept texts
// in one join, it leaves one string behind, not a string for every number
// and every piece added.
const TWO_DIGITS = Array.from({ length: 100 }, (_, n) => twoDigits(n));
const labelParts: string[] = [];

/** The game's numbers as the chips say them, for assistive technology and the tests. */
export function numbersLabel(numbers: ArrayLike<number>): string {
  labelParts.length = numbers.length;
  for (let i = 0; i < numbers.length; i++) {
    const n = numbers[i];
    labelParts[i] = n < 100 ? TWO_DIGITS[n] : String(n);
  }
  return labelParts.join(' ');
}

// The mouse reaches a row through the rows view, which finds it by data-pos,
// so a row given another position has no handlers to replace.
export const TableRow = memo(function TableRow({ pos, page, at, look, selected, isCursor }: Props) {
  const loaded = page !== undefined;
  const hits = loaded ? gameHits(page, at) : null;
  let cls = loaded ? 'trow' : 'trow ph';
  if (selected) cls += ' sel';
  else if (loaded && page.highlighted[at]) cls += ' has';
  if (isCursor) cls += ' cur';
  const numbers = useRef<HTMLCanvasElement>(null);
  const game = loaded ? gameNumbers(page, at) : null;
  useLayoutEffect(() => {
    if (!numbers.current) return;
    const runs = page ? rowRuns(gameNumbers(page, at), look.lay.isGrid, look.chipLeft, look.q, look.sorteadas) : [];
    paintRow(numbers.current, look.numsW, ROW_H, runs, look.sheet);
  }, [page, at, look]);
  return (
    <div className={cls} style={{ top: rowTop(pos) }} data-pos={pos} data-row={loaded ? page.index[at] : undefined}>
      <span className="tidx">{loaded ? rowInt(page.index[at]) : '…'}</span>
      <canvas ref={numbers} className="tnums" role="img" aria-label={game ? numbersLabel(game) : undefined} aria-hidden={loaded ? undefined : true} />
      <span className="tright">
        {hits !== null && (
          <span className={hits === look.maiorAcerto ? 'hbadge best' : 'hbadge'} title={`${hits} acertos`}>
            {hits}
          </span>
        )}
        {loaded && look.mostrarOrd && <span className="tord">#{rowInt(page.ordinal[at])}</span>}
      </span>
    </div>
  );
});
