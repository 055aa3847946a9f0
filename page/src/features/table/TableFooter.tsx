// The table's footer: counts, the copy flash, the ordinals toggle and the
// layout control.
import { formatInt } from '../../format/formats';
import { Icon, Kbd, Switch } from '../../ui';
import type { EffectiveLayout, LayoutMode } from './geometry';

interface Props {
  wheelLen: number;
  status: string;
  flash: string;
  ord: boolean;
  onOrd(): void;
  mode: LayoutMode;
  effective: EffectiveLayout;
  onMode(m: LayoutMode): void;
}

export function TableFooter({ wheelLen, status, flash, ord, onOrd, mode, effective, onMode }: Props) {
  const auto = mode === 'auto';
  return (
    <div className="tbl-footer">
      <span className="count">{formatInt(wheelLen)} jogos</span>
      {status && <span className="status one-line">{status}</span>}
      {flash && (
        <span className="flash" data-testid="flash">
          <Icon name="check" size={12} stroke={2} />
          {flash}
        </span>
      )}
      <span className="spacer" />
      <span className="toggle" onClick={onOrd}>
        Ordinais <Kbd>O</Kbd>
        <Switch on={ord} small label="Ordinais" />
      </span>
      <span className="vdiv16" />
      <span className="miniseg">
        <button type="button" className={effective === 'grid' ? 'on' : ''} onClick={() => onMode('grid')}>
          Grade
        </button>
        <button type="button" className={effective === 'seq' ? 'on' : ''} onClick={() => onMode('seq')}>
          Sequência
        </button>
      </span>
      <span
        className={auto ? 'auto-link on' : 'auto-link'}
        title={auto ? 'Modo automático pela largura' : 'Escolha manual. Clique para voltar ao automático'}
        onClick={() => onMode('auto')}
      >
        auto
      </span>
    </div>
  );
}
