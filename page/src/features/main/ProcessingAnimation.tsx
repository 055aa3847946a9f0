import type { CSSProperties } from 'react';
import { twoDigits } from '../../format/formats';

const COLS = 10;
const ROWS = 4;
const CHIP_W = 30;
const CHIP_H = 22;
const GAP = 6;
const CYCLE_S = 2.4;
const W = COLS * CHIP_W + (COLS - 1) * GAP; // 354
const H = ROWS * CHIP_H + (ROWS - 1) * GAP; // 106

/** When chip i starts its cycle: a scattered order, so the lit chips wander. */
export function chipDelay(i: number): number {
  const row = Math.floor(i / COLS);
  return (((i * 17 + row * 5) % 40) / 40) * CYCLE_S;
}

const chips = Array.from({ length: COLS * ROWS }, (_, i) => ({
  i,
  x: (i % COLS) * (CHIP_W + GAP),
  y: Math.floor(i / COLS) * (CHIP_H + GAP),
  style: { animationDelay: `${chipDelay(i).toFixed(2)}s` } as CSSProperties,
}));

/** The waiting picture: numbered chips lighting up in turn, a sweeping bar and a status line. */
export function ProcessingAnimation({ texto }: { texto: string }) {
  return (
    <div className="proc">
      <svg className="proc-pic" viewBox={`-4 -4 ${W + 8} ${H + 8}`} width={W + 8} height={H + 8} aria-hidden="true">
        {chips.map((c) => (
          <g key={c.i}>
            <rect className="proc-chip" x={c.x} y={c.y} width={CHIP_W} height={CHIP_H} style={c.style} />
            <text className="proc-num" x={c.x + CHIP_W / 2} y={c.y + CHIP_H / 2} style={c.style}>
              {twoDigits(c.i + 1)}
            </text>
          </g>
        ))}
        <rect className="proc-scan" x={-4} y={-4} width={3} height={H + 8} />
      </svg>
      <div className="proc-txt">{texto}</div>
    </div>
  );
}
