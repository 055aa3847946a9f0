import { useEffect, useState } from 'react';
import { api } from '../../host';
import type { ActionId } from '../../host/types';
import { useStore, type Notice } from '../../store';
import { Icon } from '../../ui';
import { actionById } from '../actions/actions';
import { limitText, seedText, tooltipDeps } from './statusText';

/** The hovered action's tooltip, asked anew when what it depends on changes. */
function useTooltip(hover: ActionId | null, deps: string): string {
  const [tip, setTip] = useState<{ id: ActionId; text: string } | null>(null);
  useEffect(() => {
    if (!hover || hover === 'exit') return;
    let current = true;
    api
      .tooltip(hover)
      .then((text) => current && setTip({ id: hover, text }))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [hover, deps]);
  return hover && hover !== 'exit' && tip?.id === hover ? tip.text : '';
}

function NoticeIcon({ aviso }: { aviso: Notice }) {
  switch (aviso.icone) {
    case 'ok':
      return <Icon name="check" size={13} stroke={2} style={{ color: 'var(--ok-strong)' }} />;
    case 'marca':
      return <Icon name="mark" size={12} />;
    case 'erro':
      return <Icon name="alert" size={13} style={{ color: 'var(--err)' }} />;
  }
}

export function StatusBar({ hover }: { hover: ActionId | null }) {
  const { s } = useStore();
  const snap = s.snap;
  const tip = useTooltip(hover, tooltipDeps(snap));
  if (!snap) return <footer className="statusbar" />;

  const hovered = hover ? actionById(hover) : undefined;
  let msg;
  if (hovered && tip) {
    msg = (
      <div className="msg hover">
        <Icon name={hovered.icon} size={12} />
        <span className="msg-text">{tip}</span>
      </div>
    );
  } else if (s.aviso) {
    msg = (
      <div className={`msg ${s.aviso.icone}`}>
        <NoticeIcon aviso={s.aviso} />
        <span className="msg-text">{s.aviso.texto}</span>
      </div>
    );
  } else {
    msg = (
      <div className="msg">
        <span className="msg-text">{snap.status}</span>
      </div>
    );
  }

  return (
    <footer className="statusbar">
      <span className={snap.running ? 'led on' : 'led'} />
      {msg}
      <span className="side" data-testid="limite">
        {limitText(snap)}
      </span>
      <span className="side" data-testid="semente">
        {seedText(snap)}
      </span>
    </footer>
  );
}
