import { memo, useMemo } from 'react';
import { formatInt } from '../../format/formats';
import type { Sample } from '../../host/types';
import { useStore } from '../../store';
import {
  PLOT_H,
  PLOT_W,
  bestPoints,
  constructionRegion,
  emptyText,
  pointsText,
  timeAxis,
  timeLabels,
  totalPoints,
  valueAxis,
  valueSpan,
  visibleSamples,
  waitingText,
  xAt,
  type TimeAxis,
  type ValueAxis,
} from './evolution';
import { ProcessingAnimation } from './ProcessingAnimation';

interface Lines {
  total: string;
  best: string;
}

// The two lines change only with the samples (once a second) or an axis; the
// running line moves with every poll and is drawn apart from them.
const DataLines = memo(function DataLines({ total, best }: Lines) {
  return (
    <>
      <polyline className="ev-total" points={total} vectorEffect="non-scaling-stroke" />
      {best && <polyline className="ev-best" points={best} vectorEffect="non-scaling-stroke" />}
    </>
  );
});

function Grid({ v }: { v: ValueAxis }) {
  return (
    <>
      {v.ticks.map((t) => {
        const y = PLOT_H - (t / v.top) * PLOT_H;
        return <line key={t} className="ev-tick" x1={0} x2={PLOT_W} y1={y} y2={y} vectorEffect="non-scaling-stroke" />;
      })}
    </>
  );
}

interface PlotProps {
  points: Sample[];
  time: TimeAxis;
  value: ValueAxis;
  desde: number;
  invalid: boolean;
  runningAt: number | null;
}

function Plot({ points, time, value, desde, invalid, runningAt }: PlotProps) {
  const lines = useMemo<Lines>(
    () => ({
      total: pointsText(totalPoints(points, time, value.top)),
      best: pointsText(bestPoints(points, time, value.top)),
    }),
    [points, time, value.top],
  );
  const region = constructionRegion(points, time, desde, invalid);
  return (
    <div className="ev-plot">
      <svg viewBox={`0 0 ${PLOT_W} ${PLOT_H}`} preserveAspectRatio="none" aria-hidden="true">
        <Grid v={value} />
        {region && <rect className="ev-region" x={0} y={0} width={region.x} height={PLOT_H} />}
        <DataLines total={lines.total} best={lines.best} />
        {runningAt !== null && (
          <line className="ev-now" x1={runningAt} x2={runningAt} y1={0} y2={PLOT_H} vectorEffect="non-scaling-stroke" />
        )}
      </svg>
      {region && (
        <span
          className="ev-caption"
          style={
            region.captionRight
              ? { right: `${100 - (region.x / PLOT_W) * 100}%`, textAlign: 'right' }
              : { left: `${(region.x / PLOT_W) * 100}%` }
          }
        >
          construção · redução
        </span>
      )}
    </div>
  );
}

/** The wheel size over the run's time. */
export function EvolutionChart() {
  const { s } = useStore();
  const snap = s.snap!;
  const points = useMemo(() => visibleSamples(s.samples, s.graficoDesde), [s.samples, s.graficoDesde]);

  const w = valueSpan(snap.max_total, points);
  const value = useMemo(() => valueAxis(w), [w]);
  const h = points[0]?.t_ms ?? 0;
  const k = points.length >= 2 ? timeAxis(points, snap).k : 0;
  const time = useMemo(() => ({ h, k }), [h, k]);

  if (points.length < 2) {
    const text = emptyText(snap, s.graficoDesde);
    return <div className="chart-empty">{text ?? <ProcessingAnimation texto={waitingText(snap)} />}</div>;
  }

  return (
    <div className="ev">
      <div className="ev-body">
        <div className="ev-ticks">
          {value.ticks.map((t) => (
            <span key={t} style={{ top: `${(1 - t / value.top) * 100}%` }}>
              {formatInt(t)}
            </span>
          ))}
        </div>
        <Plot
          points={points}
          time={time}
          value={value}
          desde={s.graficoDesde}
          invalid={snap.invalid}
          runningAt={snap.running ? xAt(snap.elapsed_ms, time) : null}
        />
      </div>
      <div className="ev-times">
        {timeLabels(time).map((t, i) => (
          <span key={i}>{t}</span>
        ))}
      </div>
    </div>
  );
}
