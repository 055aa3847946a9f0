import { SPARK_H, SPARK_W, sparkArea, sparkLine, sparkPoints } from './system';

/** The last readings as a line over a shaded area, the newest at the right edge. */
export function Sparkline({ values, scale }: { values: number[]; scale: number }) {
  const pts = sparkPoints(values, scale);
  return (
    <svg className="spark" viewBox={`0 0 ${SPARK_W} ${SPARK_H}`} preserveAspectRatio="none" aria-hidden="true">
      <line
        className="spark-mid"
        x1={0}
        x2={SPARK_W}
        y1={SPARK_H / 2}
        y2={SPARK_H / 2}
        vectorEffect="non-scaling-stroke"
      />
      {pts.length > 1 && (
        <>
          <path className="spark-area" d={sparkArea(pts)} />
          <polyline className="spark-line" points={sparkLine(pts)} vectorEffect="non-scaling-stroke" />
        </>
      )}
    </svg>
  );
}
