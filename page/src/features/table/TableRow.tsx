// One line of the table: row number, the numbers as a grid or a sequence,
// the hits badge and the ordinal. A row not loaded yet shows "…" alone.
// The line is placed by its offset and its chips by theirs, so a line that
// is given another row only changes texts, classes and offsets in place.
import { memo, type MouseEvent } from 'react';
import { formatInt, twoDigits } from '../../format/formats';
import type { Row } from '../../host/types';
import type { TableGeometry } from './geometry';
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

function chipClass(n: number, look: RowLook): string {
  let c = 'chip on';
  if (n === look.q) c += ' hit';
  if (look.sorteadas.has(n)) c += ' drawn';
  return c;
}

// Only the game's own numbers are elements, each at its column's offset; the
// dots of the absent numbers and the dividers are the numbers box's
// background, so a row of 25 columns holds 15 chips, not 50 nodes.
function Numbers({ row, look }: { row: Row; look: RowLook }) {
  const grid = look.lay.isGrid;
  return row.numbers.map((n, i) => (
    <span key={i} className={chipClass(n, look)} style={{ left: look.chipLeft(grid ? n - 1 : i) }}>
      {twoDigits(n)}
    </span>
  ));
}

export const TableRow = memo(function TableRow({ pos, row, look, selected, isCursor, onPick, onMenu }: Props) {
  let cls = row ? 'trow' : 'trow ph';
  if (selected) cls += ' sel';
  else if (row?.highlighted) cls += ' has';
  if (isCursor) cls += ' cur';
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
      <span className="tnums">{row && <Numbers row={row} look={look} />}</span>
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
