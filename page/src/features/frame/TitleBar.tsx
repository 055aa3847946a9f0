import { memo, useEffect, useState, type MouseEvent } from 'react';
import { appVersion, dragRegionPress, inShell, minimizeWindow, toggleMaximize, useMaximized } from '../../host';
import { Icon } from '../../ui';
import { inertText } from '../updates/inertBidi';

export interface TitleBarProps {
  onClose(): void;
  /** The dark theme is in force. */
  escuro: boolean;
  onTema(): void;
  /** The downloaded update's version, or null. */
  atualizacaoPronta: string | null;
  onAtualizacao(): void;
}

function useAppVersion(): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    if (!inShell()) return;
    appVersion()
      .then(setVersion)
      .catch(() => undefined);
  }, []);
  return version;
}

/** The window's close button, also in the frame that replaces a failed page. */
export function CloseButton({ onClose }: { onClose(): void }) {
  return (
    <button className="winbtn close" title="Fechar (Alt+X)" onClick={onClose}>
      {/* drawn in its own 10 px view: the icon's cross would come out half as big */}
      <svg className="cross" width={10} height={10} viewBox="0 0 10 10" aria-hidden="true" focusable="false">
        <path d="M0 0 10 10M10 0 0 10" stroke="currentColor" strokeWidth={1} />
      </svg>
    </button>
  );
}

// Rendered again only when its own inputs change, not with every snapshot.
export const TitleBar = memo(function TitleBar({
  onClose,
  escuro,
  onTema,
  atualizacaoPronta,
  onAtualizacao,
}: TitleBarProps) {
  const version = useAppVersion();
  const [maximized, setMaximized] = useState(false);
  useMaximized(setMaximized);

  // The free area, the mark, the title and the version move the window; the
  // button group keeps its presses (and double clicks) to itself.
  const onPress = (e: MouseEvent) => {
    if ((e.target as Element).closest('.winbtns')) return;
    dragRegionPress(e);
  };

  return (
    <header className="titlebar" onMouseDown={onPress}>
      <div className="app-mark">Z</div>
      <div className="titlebar-title">
        <span>Zelmor</span>
        {version && <span className="titlebar-ver">v{version}</span>}
      </div>
      <div className="winbtns">
        {atualizacaoPronta && (
          <button
            className="upd-pilula"
            title={`Zelmor ${inertText(atualizacaoPronta)} baixado`}
            onClick={onAtualizacao}
          >
            <span className="ponto" />
            Atualização pronta
          </button>
        )}
        <button
          className="winbtn tema"
          title={escuro ? 'Mudar para tema claro' : 'Mudar para tema escuro'}
          onClick={onTema}
        >
          <Icon name={escuro ? 'sun' : 'moon'} size={15} />
        </button>
        <button className="winbtn" title="Minimizar" onClick={minimizeWindow}>
          <span className="bar" />
        </button>
        <button className="winbtn" title={maximized ? 'Restaurar' : 'Maximizar'} onClick={toggleMaximize}>
          <span className={maximized ? 'boxes' : 'box'} />
        </button>
        <CloseButton onClose={onClose} />
      </div>
    </header>
  );
});
