// The sticky head row: "#", the number columns, and the right column's title.
// The title's cell also holds, unseen, the widest text a row's right cell can
// show (the largest ordinal and a hits badge), so that the last column, whose
// width the head sets for every row, is never narrower than a row's text:
// the opaque, sticky cell would otherwise stick out over the numbers.
import { memo } from 'react';
import { twoDigits } from '../../format/formats';
import type { TableGeometry } from './geometry';

export const TableHead = memo(function TableHead({
  lay,
  v,
  k,
  draw,
  widest,
}: {
  lay: TableGeometry;
  v: number;
  k: number;
  draw: boolean;
  /** The longest ordinal text, or null while the ordinals are hidden. */
  widest: string | null;
}) {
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
      <span className="tright">
        <span className="tright-title">{draw ? 'ACERTOS · ORDINAL' : 'ORDINAL'}</span>
        {/* drawn by CSS from data-fit, so the cell's text stays its title */}
        <span className="tright-fit" aria-hidden="true">
          {draw && <span className="hbadge" data-fit={k} />}
          {widest !== null && <span className="tord" data-fit={widest} />}
        </span>
      </span>
    </div>
  );
});
