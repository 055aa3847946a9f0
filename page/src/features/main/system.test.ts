import { describe, expect, it } from 'vitest';
import type { SystemReading } from '../../host/types';
import {
  cpuName,
  cpuTexts,
  keepReading,
  machineLine,
  memScale,
  memTexts,
  sparkArea,
  sparkLine,
  sparkPoints,
} from './system';

const MIB = 1024 ** 2;
const GIB = 1024 ** 3;
const reading = (mem_proc: number, cpu_proc = 12.4): SystemReading => ({
  cpu_proc,
  cpu_total: 37.5,
  mem_proc,
  mem_total: 16 * GIB,
});

describe('sparkline coordinates', () => {
  it('puts a full series edge to edge, oldest at the left', () => {
    const pts = sparkPoints(
      Array.from({ length: 60 }, (_, i) => i),
      100,
    );
    expect(pts).toHaveLength(60);
    expect(pts[0]).toEqual({ x: 0, y: 50 });
    expect(pts[1]).toEqual({ x: 3.4, y: 49.5 });
    expect(pts[59]).toEqual({ x: 200, y: 20.5 });
  });

  it('starts a short series further right, the newest at the right edge', () => {
    expect(sparkPoints([50], 100)).toEqual([{ x: 200, y: 25 }]);
    expect(sparkPoints([0, 100, 250], 100)).toEqual([
      { x: 193.2, y: 50 },
      { x: 196.6, y: 0 },
      { x: 200, y: 0 },
    ]);
  });

  it('closes the area along the bottom from the first point to the right edge', () => {
    const pts = sparkPoints([25, 75], 100);
    expect(sparkLine(pts)).toBe('196.6,37.5 200,12.5');
    expect(sparkArea(pts)).toBe('M196.6,50 L196.6,37.5 L200,12.5 L200,50 Z');
  });

  it('scales memory to a quarter above the largest reading, never below 64 MiB', () => {
    expect(memScale([])).toBe(80 * MIB);
    expect(memScale([reading(10 * MIB), reading(40 * MIB)])).toBe(80 * MIB);
    expect(memScale([reading(100 * MIB), reading(400 * MIB)])).toBe(500 * MIB);
  });

  it('keeps the last 60 readings', () => {
    let list: SystemReading[] = [];
    for (let i = 0; i < 65; i++) list = keepReading(list, reading(i));
    expect(list).toHaveLength(60);
    expect(list[0].mem_proc).toBe(5);
    expect(list[59].mem_proc).toBe(64);
  });
});

describe('system texts', () => {
  const info = { cpu: 'AMD Ryzen 7 5800X', nucleos: 8, threads: 16, ghz: 3.8, ram_total: 31.7 * GIB };
  it.each([
    ['a whole machine', info, '8 núcleos · 16 threads · 3,8 GHz · 32 GB RAM'],
    ['no core count nor frequency', { ...info, nucleos: null, ghz: 0 }, '16 threads · 32 GB RAM'],
    ['zero cores', { ...info, nucleos: 0 }, '16 threads · 3,8 GHz · 32 GB RAM'],
    ['not known yet', null, ' '],
  ])('machine line: %s', (_name, m, text) => {
    expect(machineLine(m)).toBe(text);
  });

  it('names the processor once it is known', () => {
    expect(cpuName(null)).toBe('Processador');
    expect(cpuName({ ...info, cpu: '' })).toBe('Processador');
    expect(cpuName(info)).toBe('AMD Ryzen 7 5800X');
  });

  it('writes the current use without decimals and memory in MB of whole GB', () => {
    expect(cpuTexts(reading(0, 12.6))).toEqual({ value: '13%', note: 'total 38%' });
    expect(memTexts({ cpu_proc: 0, cpu_total: 0, mem_proc: 1234.5 * MIB, mem_total: 15.6 * GIB })).toEqual({
      value: '1.235 MB',
      note: 'de 16 GB',
    });
  });
});
