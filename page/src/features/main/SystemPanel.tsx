import { memo } from 'react';
import type { MachineInfo } from '../../host';
import { Panel } from '../../ui';
import { Sparkline } from './Sparkline';
import { cpuName, cpuTexts, machineLine, memScale, memTexts } from './system';
import { useSystemReadings } from './useSystemReadings';

function Chart({
  label,
  value,
  note,
  values,
  scale,
}: {
  label: string;
  value: string;
  note: string;
  values: number[];
  scale: number;
}) {
  return (
    <div className="sys-chart">
      <div className="sys-row">
        <span className="sys-label">{label}</span>
        <span className="sys-value">{value}</span>
        <span className="sys-note">{note}</span>
      </div>
      <Sparkline values={values} scale={scale} />
    </div>
  );
}

function Machine({ info }: { info: MachineInfo | null }) {
  const name = cpuName(info);
  return (
    <>
      <div className="sys-cpu one-line" title={name}>
        {name}
      </div>
      <div className="sys-machine">{machineLine(info)}</div>
    </>
  );
}

/**
 * The machine's processor and memory, and how much of them the program uses;
 * it renders for its own readings and the running flag, not for every snapshot.
 */
export const SystemPanel = memo(function SystemPanel({ running }: { running: boolean }) {
  const { info, readings } = useSystemReadings();
  const last = readings[readings.length - 1];
  return (
    <Panel className="system">
      <div className="kicker">Sistema</div>
      <Machine info={info} />
      {last && (
        <>
          <Chart label="Uso de CPU" {...cpuTexts(last)} values={readings.map((r) => r.cpu_proc)} scale={100} />
          <Chart
            label="Uso de memória"
            {...memTexts(last)}
            values={readings.map((r) => r.mem_proc)}
            scale={memScale(readings)}
          />
        </>
      )}
      <div className="sys-foot">
        <span>últimos 60 s · Zelmor</span>
        <span>{running ? 'motor rodando' : 'motor parado'}</span>
      </div>
    </Panel>
  );
});
