// The machine information, asked once, and a reading every second, for as
// long as the system panel exists; failures leave the last values.
import { useEffect, useState } from 'react';
import { api, type MachineInfo, type SystemReading } from '../../host';
import { keepReading } from './system';

export const READING_EVERY_MS = 1000;

export function useSystemReadings(): { info: MachineInfo | null; readings: SystemReading[] } {
  const [info, setInfo] = useState<MachineInfo | null>(null);
  const [readings, setReadings] = useState<SystemReading[]>([]);
  useEffect(() => {
    let alive = true;
    api
      .maquina()
      .then((m) => alive && setInfo(m))
      .catch(() => undefined);
    const read = () =>
      api
        .leituraSistema()
        .then((r) => alive && setReadings((list) => keepReading(list, r)))
        .catch(() => undefined);
    void read();
    const timer = setInterval(read, READING_EVERY_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, []);
  return { info, readings };
}
