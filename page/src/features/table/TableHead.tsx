// The sticky head row: "#", the number columns, and the right column's title.
import { memo } from 'react';
import { twoDigits } from '../../format/formats';
import type { TableGeometry } from './geometry';

export const TableHead = memo(function TableHead({ lay, v, k, draw }: { lay: TableGeometry; v: number; k: number; draw: boolean }) {
  const cells = lay.isGrid
    ? Array.from({ length: v }, (_, i) => (
        <span key={i} className={lay.sep(i) ? 'cell sep' : 'cell'}>
          {twoDigits(i + 1)}
        </span>
      ))
    : Array.from({ length: k }, (_, i) => (
        <span key={i} className="cell">
          {i + 1}ª
        </span>
      ));
  return (
    <div className="thead">
      <span className="tidx">#</span>
      {cells}
      <span className="tright">{draw ? 'ACERTOS · ORDINAL' : 'ORDINAL'}</span>
    </div>
  );
});
