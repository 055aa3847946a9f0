// How often each number occurs: a row under the grid's columns, or a strip
// under the sequence. A chip's click highlights its number, or clears it.
import { memo, useMemo, type Ref } from 'react';
import { formatInt, twoDigits } from '../../format/formats';
import { freqFace } from './freqCounts';
import type { TableGeometry } from './geometry';

interface Props {
  freq: readonly number[];
  q: number | null;
  onFreq(d: number): void;
}

function extremes(freq: readonly number[]) {
  return freq.length ? { max: Math.max(...freq), min: Math.min(...freq) } : { max: 0, min: 0 };
}

function chipKind(d: number, count: number, q: number | null, { max, min }: { max: number; min: number }): string {
  if (d === q) return 'sel';
  if (count === max) return 'max';
  if (count === min) return 'min';
  return '';
}

function Legend({ freq }: { freq: readonly number[] }) {
  const { max, min } = extremes(freq);
  return (
    <span className="freq-legend">
      <span className="freq-leg">
        <span className="sq max" />
        máx {formatInt(max)}
      </span>
      <span className="freq-leg">
        <span className="sq min" />
        mín {formatInt(min)}
      </span>
    </span>
  );
}

const tip = (d: number, count: number) => `${twoDigits(d)}: ${formatInt(count)} jogos`;

/**
 * Under the grid's rows, laid out with their columns: the owner keeps its
 * sideways scroll in step with theirs (`scroller`), so that no scrollbar of
 * the rows lies over a chip.
 */
export const FreqRow = memo(function FreqRow({
  freq,
  q,
  onFreq,
  v,
  lay,
  scroller,
}: Props & { v: number; lay: TableGeometry; scroller: Ref<HTMLDivElement> }) {
  const ext = extremes(freq);
  const face = useMemo(() => freqFace(freq, lay.chipW, lay.fs), [freq, lay.chipW, lay.fs]);
  const size = face.fs === lay.fs ? undefined : { fontSize: face.fs };
  return (
    <div className="freq-bar">
      <div ref={scroller} className="freq-scroll">
        <div className="freq-row">
          <span className="tidx freq-title">FREQ.</span>
          {Array.from({ length: v }, (_, i) => {
            const d = i + 1;
            const count = freq[i];
            return (
              <span key={d} className={lay.sep(i) ? 'cell sep' : 'cell'}>
                {count !== undefined && (
                  <button
                    type="button"
                    className={`chip fchip ${chipKind(d, count, q, ext)}`}
                    style={size}
                    title={tip(d, count)}
                    onClick={() => onFreq(d)}
                  >
                    {face.text(count)}
                  </button>
                )}
              </span>
            );
          })}
          <span className="tright">{freq.length > 0 && <Legend freq={freq} />}</span>
        </div>
      </div>
    </div>
  );
});

/** Under the sequence: the legend and a scrolling row of "number · count" chips. */
export const FreqStrip = memo(function FreqStrip({ freq, q, onFreq }: Props) {
  const ext = extremes(freq);
  return (
    <div className="freq-strip">
      <span className="freq-title">FREQ.</span>
      <Legend freq={freq} />
      <div className="freq-chips">
        {freq.map((count, i) => (
          <button
            key={i}
            type="button"
            className={`fchip ${chipKind(i + 1, count, q, ext)}`}
            title={tip(i + 1, count)}
            onClick={() => onFreq(i + 1)}
          >
            {twoDigits(i + 1)}·{formatInt(count)}
          </button>
        ))}
      </div>
    </div>
  );
});
