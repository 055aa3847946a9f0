// One line of the table: row number, the numbers as a grid or a sequence,
// the hits badge and the ordinal. A row not loaded yet shows "…" alone.
// The line is placed by its offset and its numbers are a canvas copied from
// the chip sheet, so a line given another row changes two texts and repaints
// one canvas; the numbers stay readable as the canvas's label.
import { memo, useLayoutEffect, useRef, type MouseEvent } from 'react';
import { formatInt, twoDigits } from '../../format/formats';
import type { Row } from '../../host/types';
import { paintRow, rowRuns, type ChipSheet } from './chipSheet';
import { ROW_H, type TableGeometry } from './geometry';
import { rowTop } from './paging';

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
  row: Row | undefined;
  look: RowLook;
  selected: boolean;
  isCursor: boolean;
  onPick(pos: number, e: MouseEvent): void;
  onMenu(pos: number, e: MouseEvent): void;
}

/** The game's numbers as the chips say them, for assistive technology and the tests. */
export const numbersLabel = (numbers: readonly number[]) => numbers.map(twoDigits).join(' ');

export const TableRow = memo(function TableRow({ pos, row, look, selected, isCursor, onPick, onMenu }: Props) {
  let cls = row ? 'trow' : 'trow ph';
  if (selected) cls += ' sel';
  else if (row?.highlighted) cls += ' has';
  if (isCursor) cls += ' cur';
  const numbers = useRef<HTMLCanvasElement>(null);
  useLayoutEffect(() => {
    if (!numbers.current) return;
    const runs = row ? rowRuns(row.numbers, look.lay.isGrid, look.chipLeft, look.q, look.sorteadas) : [];
    paintRow(numbers.current, look.numsW, ROW_H, runs, look.sheet);
  }, [row, look]);
  return (
    <div
      className={cls}
      style={{ top: rowTop(pos) }}
      data-pos={pos}
      data-row={row?.index}
      onMouseDown={(e) => e.button === 0 && onPick(pos, e)}
      onContextMenu={(e) => onMenu(pos, e)}
    >
      <span className="tidx">{row ? formatInt(row.index) : '…'}</span>
      <canvas ref={numbers} className="tnums" role="img" aria-label={row ? numbersLabel(row.numbers) : undefined} aria-hidden={row ? undefined : true} />
      <span className="tright">
        {row && row.hits !== null && (
          <span className={row.hits === look.maiorAcerto ? 'hbadge best' : 'hbadge'} title={`${row.hits} acertos`}>
            {row.hits}
          </span>
        )}
        {row && look.mostrarOrd && <span className="tord">#{formatInt(row.ordinal)}</span>}
      </span>
    </div>
  );
});
