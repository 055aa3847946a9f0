import { memo, useRef, useState } from 'react';
import { formatInt, formatLimit } from '../../format/formats';
import type { Options, ParamsDto, Preview } from '../../host/types';
import { Icon, Panel } from '../../ui';
import { FloatTip } from './FloatTip';

export function lowerBoundTip(schonheim: boolean): string {
  return (
    'Piso teórico, não é meta. ' +
    (schonheim
      ? 'Limite de Schönheim, porque Garantia = Condição.'
      : 'Contagem simples (fraca), porque Garantia ≠ Condição. Com Garantia = Condição usa o limite de Schönheim.')
  );
}

const yesNo = (b: boolean) => (b ? 'SIM' : 'NÃO');

interface DataProps {
  params: ParamsDto;
  preview: Preview;
  options: Options;
  markedLen: number;
}

/**
 * The parameters, what they imply and the run options. Given only the parts
 * it shows, which a run's snapshots bring unchanged, it skips their renders.
 */
export const DataPanel = memo(function DataPanel({ params: p, preview, options: o, markedLen }: DataProps) {
  const [tip, setTip] = useState(false);
  const tipLine = useRef<HTMLDivElement>(null);
  const quad: [string, number][] = [
    ['Dezenas', p.v],
    ['Por jogo', p.k],
    ['Garantia', p.t],
    ['Condição', p.m],
  ];
  return (
    <Panel className="data">
      <div className="kicker">Dados</div>
      <div className="quad">
        {quad.map(([label, value]) => (
          <div key={label}>
            <div className="label">{label}</div>
            <div className="value">{value}</div>
          </div>
        ))}
      </div>
      <div className="kv">
        <div>
          <span className="k">Formações</span>
          <span>{formatInt(preview.formations)}</span>
        </div>
        <div>
          <span className="k">Fechamento total</span>
          <span>{formatInt(preview.full_wheel)}</span>
        </div>
        <div className="kv-tip" ref={tipLine}>
          <span
            className="k"
            data-testid="limite-inferior"
            onMouseEnter={() => setTip(true)}
            onMouseLeave={() => setTip(false)}
          >
            Limite inferior
            <Icon name="info" size={13} style={{ color: 'var(--color-accent)' }} />
          </span>
          <span>{formatInt(preview.lower_bound)}</span>
          {tip && <FloatTip line={tipLine}>{lowerBoundTip(preview.lower_bound_is_schonheim)}</FloatTip>}
        </div>
        <div>
          <span className="k">Parada automática</span>
          <span>{o.auto_stop ? `SIM · ${formatLimit(o.time_limit_secs)}` : 'NÃO'}</span>
        </div>
        <div>
          <span className="k">Avisar antes de limpar</span>
          <span>{yesNo(o.warn_clear)}</span>
        </div>
        <div>
          <span className="k">Marcado</span>
          <span>{markedLen > 0 ? `SIM · ${formatInt(markedLen)} jogos` : 'NÃO'}</span>
        </div>
        <div>
          <span className="k">Semente</span>
          <span>{o.seed}</span>
        </div>
      </div>
    </Panel>
  );
});
