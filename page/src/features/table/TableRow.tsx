// One line of the table: row number, the numbers as a grid or a sequence,
// the hits badge and the ordinal.
import { memo, type MouseEvent } from 'react';
import { formatInt, twoDigits } from '../../format/formats';
import type { Row } from '../../host/types';
import type { TableGeometry } from './geometry';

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

function Numbers({ row, look }: { row: Row; look: RowLook }) {
  if (!look.lay.isGrid) {
    return row.numbers.map((n, i) => (
      <span key={i} className="cell">
        <span className={chipClass(n, look)}>{twoDigits(n)}</span>
      </span>
    ));
  }
  const cells = [];
  let j = 0;
  for (let d = 1; d <= look.v; d++) {
    const has = row.numbers[j] === d;
    if (has) j++;
    cells.push(
      <span key={d} className={look.lay.sep(d - 1) ? 'cell sep' : 'cell'}>
        {has ? <span className={chipClass(d, look)}>{twoDigits(d)}</span> : <span className="chip off">·</span>}
      </span>,
    );
  }
  return cells;
}

function Placeholder({ look }: { look: RowLook }) {
  const n = look.lay.isGrid ? look.v : look.k;
  return Array.from({ length: n }, (_, i) => <span key={i} className={look.lay.sep(i) ? 'cell sep' : 'cell'} />);
}

export const TableRow = memo(function TableRow({ pos, row, look, selected, isCursor, onPick, onMenu }: Props) {
  let cls = 'trow';
  if (selected) cls += ' sel';
  else if (row?.highlighted) cls += ' has';
  if (isCursor) cls += ' cur';
  return (
    <div
      className={cls}
      data-pos={pos}
      data-row={row?.index}
      onMouseDown={(e) => e.button === 0 && onPick(pos, e)}
      onContextMenu={(e) => onMenu(pos, e)}
    >
      <span className="tidx">{row ? formatInt(row.index) : '…'}</span>
      {row ? <Numbers row={row} look={look} /> : <Placeholder look={look} />}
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
