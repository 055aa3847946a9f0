import { useStore } from '../../store';
import { Icon } from '../../ui';
import type { ActionId } from '../../host/types';
import { actions, isEnabled, SIDEBAR_GROUPS, suggestedAction, type ActionDef } from '../actions/actions';

export function Sidebar({ onHover }: { onHover(id: ActionId | null): void }) {
  const ctx = useStore();
  const snap = ctx.s.snap;
  const hl = suggestedAction(snap?.suggested);

  const item = (a: ActionDef) => {
    const on = isEnabled(a.id, snap);
    const cls = ['sb-item', on ? '' : 'off', a.id === hl ? 'hl' : ''].filter(Boolean).join(' ');
    return (
      <div
        key={a.id}
        className={cls}
        data-action={a.id}
        role="button"
        aria-disabled={!on}
        onClick={() => on && a.run(ctx)}
        onMouseEnter={() => onHover(a.id)}
        onMouseLeave={() => onHover(null)}
      >
        <Icon name={a.icon} size={16} />
        <span className="sb-label">{a.label}</span>
        {a.tecla && <span className="sb-key">{a.tecla}</span>}
      </div>
    );
  };

  return (
    <nav className="sidebar">
      {SIDEBAR_GROUPS.map((g) => (
        <div key={g} className={g === 'Rodapé' ? 'sb-group foot' : 'sb-group'}>
          {g !== 'Rodapé' && <div className="sb-title">{g}</div>}
          {actions.filter((a) => a.grupo === g).map(item)}
        </div>
      ))}
    </nav>
  );
}
