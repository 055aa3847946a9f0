import type { ReactNode } from 'react';
import type { Tema } from '../../store';
import { Icon, type IconName } from '../../ui';
import { freeTextBad, LIMIT_PRESETS, presetShown } from './limits';

const THEMES: readonly { tema: Tema; label: string; icon: IconName }[] = [
  { tema: 'claro', label: 'Claro', icon: 'sun' },
  { tema: 'escuro', label: 'Escuro', icon: 'moon' },
  { tema: 'sistema', label: 'Sistema', icon: 'opt' },
];

/** One line of the dialog: its label (with an optional second line) and its control at the right. */
export function OptionRow({
  label,
  note,
  className,
  children,
}: {
  label: string;
  note?: string;
  className?: string;
  children: ReactNode;
}) {
  return (
    <div className={className ? `od-row ${className}` : 'od-row'}>
      <div className="od-label">
        <div>{label}</div>
        {note && <div className="od-note">{note}</div>}
      </div>
      {children}
    </div>
  );
}

export function ThemeChoice({ tema, onChange }: { tema: Tema; onChange(t: Tema): void }) {
  return (
    <div className="seg" role="radiogroup" aria-label="Tema">
      {THEMES.map((t) => (
        <button
          key={t.tema}
          type="button"
          role="radio"
          aria-checked={tema === t.tema}
          className={tema === t.tema ? 'seg-opt on' : 'seg-opt'}
          onClick={() => onChange(t.tema)}
        >
          <Icon name={t.icon} size={14} />
          {t.label}
        </button>
      ))}
    </div>
  );
}

interface LimitProps {
  limit: number;
  freeText: string;
  off: boolean;
  onPreset(secs: number): void;
  onFreeText(text: string): void;
}

export function LimitChoice({ limit, freeText, off, onPreset, onFreeText }: LimitProps) {
  return (
    <OptionRow label="Limite de tempo" className={off ? 'od-limit off' : 'od-limit'}>
      <div className="od-limit-controls">
        <div className="seg" role="radiogroup" aria-label="Limite de tempo">
          {LIMIT_PRESETS.map((p) => {
            const on = presetShown(p.secs, freeText, limit);
            return (
              <button
                key={p.secs}
                type="button"
                role="radio"
                aria-checked={on}
                tabIndex={off ? -1 : undefined}
                className={on ? 'seg-opt on' : 'seg-opt'}
                onClick={() => onPreset(p.secs)}
              >
                {p.label}
              </button>
            );
          })}
        </div>
        <input
          className={freeTextBad(freeText) ? 'input od-free bad-in' : 'input od-free'}
          aria-label="Limite livre"
          placeholder="Livre: 2:30"
          title="Minutos:segundos, ex. 2:30"
          autoComplete="off"
          spellCheck={false}
          tabIndex={off ? -1 : undefined}
          value={freeText}
          onChange={(e) => onFreeText(e.target.value)}
        />
      </div>
    </OptionRow>
  );
}
