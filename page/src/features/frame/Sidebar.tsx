import { memo, useCallback } from 'react';
import { useStore, type StoreContextValue } from '../../store';
import { Icon, useLatest } from '../../ui';
import type { ActionId } from '../../host/types';
import { actions, isEnabled, SIDEBAR_GROUPS, suggestedAction, type ActionDef } from '../actions/actions';

interface ItemProps {
  a: ActionDef;
  on: boolean;
  hl: boolean;
  onRun(a: ActionDef): void;
  onHover(id: ActionId | null): void;
}

// An item renders again only when its enabled or suggested state changes;
// a run's snapshots change neither most of the time.
const SidebarItem = memo(function SidebarItem({ a, on, hl, onRun, onHover }: ItemProps) {
  const cls = ['sb-item', on ? '' : 'off', hl ? 'hl' : ''].filter(Boolean).join(' ');
  return (
    <div
      className={cls}
      data-action={a.id}
      role="button"
      aria-disabled={!on}
      onClick={() => on && onRun(a)}
      onMouseEnter={() => onHover(a.id)}
      onMouseLeave={() => onHover(null)}
    >
      <Icon name={a.icon} size={16} />
      <span className="sb-label">{a.label}</span>
      {a.tecla && <span className="sb-key">{a.tecla}</span>}
    </div>
  );
});

export function Sidebar({ onHover }: { onHover(id: ActionId | null): void }) {
  const ctx = useStore();
  const snap = ctx.s.snap;
  const hl = suggestedAction(snap?.suggested);
  // A click runs the action with the store as it is at the click.
  const latest = useLatest<StoreContextValue>(ctx);
  const onRun = useCallback((a: ActionDef) => a.run(latest.current), [latest]);

  return (
    <nav className="sidebar">
      {SIDEBAR_GROUPS.map((g) => (
        <div key={g} className={g === 'Rodapé' ? 'sb-group foot' : 'sb-group'}>
          {g !== 'Rodapé' && <div className="sb-title">{g}</div>}
          {actions
            .filter((a) => a.grupo === g)
            .map((a) => (
              <SidebarItem
                key={a.id}
                a={a}
                on={isEnabled(a.id, snap)}
                hl={a.id === hl}
                onRun={onRun}
                onHover={onHover}
              />
            ))}
        </div>
      ))}
    </nav>
  );
}
