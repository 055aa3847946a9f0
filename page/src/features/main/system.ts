// The system panel's texts and the geometry of its two sparklines.
import { formatDecimal, formatInt } from '../../format/formats';
import type { MachineInfo, SystemReading } from '../../host/types';

export const SPARK_W = 200;
export const SPARK_H = 50;
/** Readings kept, one a second. */
export const READINGS_KEPT = 60;

const MIB = 1024 ** 2;
const GIB = 1024 ** 3;

export function keepReading(list: readonly SystemReading[], r: SystemReading): SystemReading[] {
  const next = list.length >= READINGS_KEPT ? list.slice(list.length - READINGS_KEPT + 1) : list.slice();
  next.push(r);
  return next;
}

export function cpuName(info: MachineInfo | null): string {
  return info && info.cpu ? info.cpu : 'Processador';
}

const wholeGb = (bytes: number) => `${Math.round(bytes / GIB)} GB`;

/** "8 núcleos · 16 threads · 3,6 GHz · 32 GB RAM"; one space until the machine is known. */
export function machineLine(info: MachineInfo | null): string {
  if (!info) return ' ';
  const parts: string[] = [];
  if (info.nucleos) parts.push(`${info.nucleos} núcleos`);
  parts.push(`${info.threads} threads`);
  if (info.ghz > 0) parts.push(`${formatDecimal(info.ghz, 1)} GHz`);
  parts.push(`${wholeGb(info.ram_total)} RAM`);
  return parts.join(' · ');
}

// A processor use the host could not read arrives as null.
const percent = (x: number | null) => `${Math.round(x ?? 0)}%`;

export function cpuTexts(r: SystemReading): { value: string; note: string } {
  return { value: percent(r.cpu_proc), note: `total ${percent(r.cpu_total)}` };
}

export function memTexts(r: SystemReading): { value: string; note: string } {
  return { value: `${formatInt(Math.round(r.mem_proc / MIB))} MB`, note: `de ${wholeGb(r.mem_total)}` };
}

/** The memory chart's top: a quarter above the largest reading, at least 80 MiB. */
export function memScale(readings: readonly SystemReading[]): number {
  let max = 64 * MIB;
  for (const r of readings) if (r.mem_proc > max) max = r.mem_proc;
  return max * 1.25;
}

const round1 = (x: number) => {
  const r = Math.round(x * 10) / 10;
  return r === 0 ? 0 : r;
};

/** The newest value sits at the right edge; a short series starts further right. */
export function sparkPoints(values: readonly number[], scale: number): { x: number; y: number }[] {
  const n = Math.min(values.length, READINGS_KEPT);
  const from = values.length - n;
  const out: { x: number; y: number }[] = [];
  for (let i = 0; i < n; i++) {
    const v = Math.max(0, values[from + i] ?? 0);
    out.push({
      x: round1(((READINGS_KEPT - n + i) / (READINGS_KEPT - 1)) * SPARK_W),
      y: round1(SPARK_H - (Math.min(v, scale) / scale) * SPARK_H),
    });
  }
  return out;
}

export function sparkLine(points: readonly { x: number; y: number }[]): string {
  return points.map((p) => `${p.x},${p.y}`).join(' ');
}

/** The area under the line, closed along the bottom edge. */
export function sparkArea(points: readonly { x: number; y: number }[]): string {
  if (points.length === 0) return '';
  return `M${points[0].x},${SPARK_H} ` + points.map((p) => `L${p.x},${p.y}`).join(' ') + ` L${SPARK_W},${SPARK_H} Z`;
}
