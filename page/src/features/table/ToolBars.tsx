// The table's three tool rows: going to a row and copying, highlighting a
// number and walking it, and the draw.
import { useEffect, useRef, type ReactNode } from 'react';
import { formatInt } from '../../format/formats';
import { Icon, Switch, useLatest } from '../../ui';
import { drawPlaceholder } from './drawField';
import type { NavText } from './texts';

export interface GoToBarProps {
  title: string;
  text: string;
  bad: boolean;
  canCopySel: boolean;
  canCopyAll: boolean;
  onText(t: string): void;
  onGo(): void;
  /** Escape in the field: empty it and give the focus back to the rows. */
  onEscape(): void;
  onCopySel(): void;
  onCopyAll(): void;
  /** The table is on top and none of its sub-dialogs is open. */
  active: boolean;
}

export function GoToBar(p: GoToBarProps) {
  const input = useRef<HTMLInputElement>(null);
  const latest = useLatest(p);
  // Registered once, before the dialog's own Escape listener on the window,
  // so Escape in the field empties it instead of closing the table.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || document.activeElement !== input.current) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      latest.current.onEscape();
      // With an empty wheel there are no rows to take the focus: the window
      // takes it, so that the next Escape closes the table.
      if (document.activeElement === input.current) {
        input.current?.closest<HTMLElement>('[role=dialog]')?.focus({ preventScroll: true });
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [latest]);
  // Ctrl+G focuses the field while the table is on top.
  useEffect(() => {
    if (!p.active) return;
    const onKey = (e: KeyboardEvent) => {
      if (!(e.ctrlKey || e.metaKey) || e.key.toLowerCase() !== 'g') return;
      e.preventDefault();
      input.current?.focus();
      input.current?.select();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [p.active]);
  return (
    <div className="tools-row">
      <h2 className="tbl-title">{p.title}</h2>
      <span className="tbl-label">Ir para</span>
      <input
        ref={input}
        className={p.bad ? 'input goto bad-in' : 'input goto'}
        value={p.text}
        placeholder="2500 ou #1240"
        aria-label="Ir para"
        onChange={(e) => p.onText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            p.onGo();
          }
        }}
      />
      <button
        type="button"
        className="btn btn-secondary sq32"
        disabled={p.text.trim() === ''}
        title="Ir (Enter) · Ctrl+G foca o campo"
        onClick={p.onGo}
      >
        <Icon name="chevR" size={14} />
      </button>
      <span className="vdiv" />
      <button type="button" className="btn btn-secondary tbtn" disabled={!p.canCopySel} onClick={p.onCopySel}>
        <Icon name="copy" size={14} />
        Copiar seleção
      </button>
      <button type="button" className="btn btn-secondary tbtn" disabled={!p.canCopyAll} onClick={p.onCopyAll}>
        Copiar tudo
      </button>
    </div>
  );
}

export function SearchBox({
  icon,
  label,
  width,
  grow,
  children,
}: {
  icon: 'search' | 'check';
  label: string;
  width?: number;
  grow?: boolean;
  children: ReactNode;
}) {
  return (
    <label className={grow ? 'sbox grow' : 'sbox'} style={width ? { width } : undefined}>
      <Icon name={icon} size={14} />
      <span className="sbox-label">{label}</span>
      {children}
    </label>
  );
}

export interface HighlightBarProps {
  text: string;
  nav: NavText | null;
  filter: boolean;
  canFilter: boolean;
  onText(t: string): void;
  onStep(forward: boolean): void;
  onFilter(): void;
}

export function HighlightBar(p: HighlightBarProps) {
  return (
    <div className="tools-row">
      <SearchBox icon="search" label="Dezena" width={150}>
        <input
          className="sbox-in"
          value={p.text}
          maxLength={2}
          placeholder="00"
          aria-label="Dezena"
          onChange={(e) => p.onText(e.target.value)}
        />
      </SearchBox>
      <div className="navbox">
        <span className="navbox-text" data-testid="nav">
          {p.nav ? (
            <>
              {p.nav.before}
              <b>{p.nav.place}</b>
              {p.nav.after}
            </>
          ) : (
            'nenhuma dezena destacada'
          )}
        </span>
        <button
          type="button"
          className="navbtn"
          title="Anterior (Shift+F3)"
          aria-label="Anterior"
          onClick={() => p.onStep(false)}
        >
          <Icon name="chevU" size={14} />
        </button>
        <button
          type="button"
          className="navbtn"
          title="Próximo (F3)"
          aria-label="Próximo"
          onClick={() => p.onStep(true)}
        >
          <Icon name="chevD" size={14} />
        </button>
      </div>
      <span className="spacer" />
      <div
        className={p.canFilter ? 'toggle' : 'toggle off'}
        onClick={p.canFilter ? p.onFilter : undefined}
        inert={!p.canFilter}
      >
        Mostrar só os destacados
        <Switch on={p.filter} small label="Mostrar só os destacados" />
      </div>
    </div>
  );
}

export interface DrawBarProps {
  text: string;
  m: number;
  best: number | null;
  winners: number | null;
  onText(t: string): void;
  onPicker(): void;
  onResult(): void;
  onWinners(): void;
}

export function DrawBar(p: DrawBarProps) {
  return (
    <div className="tools-row">
      <SearchBox icon="check" label="Sorteadas" grow>
        <input
          className="draw-in"
          value={p.text}
          placeholder={drawPlaceholder(p.m)}
          aria-label="Sorteadas"
          onChange={(e) => p.onText(e.target.value)}
        />
      </SearchBox>
      <button
        type="button"
        className="btn btn-secondary tbtn"
        title="Marcar as dezenas sorteadas numa cartela"
        onClick={p.onPicker}
      >
        <Icon name="volante" size={14} />
        Escolher
      </button>
      <button
        type="button"
        className="btn btn-secondary sq32"
        disabled={p.best === null}
        title={
          p.best === null
            ? 'Escolha as sorteadas primeiro'
            : `Maior acerto: ${p.best}. Ver quantos jogos acertaram cada quantidade`
        }
        aria-label="Acertos na conferência"
        onClick={p.onResult}
      >
        <Icon name="bars" size={14} />
      </button>
      <button type="button" className="btn btn-secondary tbtn winners" disabled={!p.winners} onClick={p.onWinners}>
        Ir aos premiados{p.winners !== null ? ` (${formatInt(p.winners)})` : ''}
      </button>
    </div>
  );
}
