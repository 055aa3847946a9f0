import { useEffect, useState, type ButtonHTMLAttributes, type ReactNode } from 'react';
import { Icon } from './Icon';

export type BusyState = 'idle' | 'busy' | 'done';

export interface BusyButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'onClick'> {
  state: BusyState;
  busyLabel?: ReactNode;
  doneLabel?: ReactNode;
  children?: ReactNode;
  onClick?: () => void;
}

/** The spinner waits this long, so a short task never flashes one. */
export const SPINNER_DELAY_MS = 300;

export function BusyButton({
  state,
  busyLabel,
  doneLabel,
  children,
  className = 'btn btn-primary',
  onClick,
  type = 'button',
  ...rest
}: BusyButtonProps) {
  const [late, setLate] = useState(false);
  useEffect(() => {
    if (state !== 'busy') return;
    const timer = setTimeout(() => setLate(true), SPINNER_DELAY_MS);
    return () => {
      clearTimeout(timer);
      setLate(false);
    };
  }, [state]);

  const busy = state === 'busy';
  const done = state === 'done';
  const classes = `${className} busy-btn${done ? ' done' : ''}`;
  return (
    <button
      {...rest}
      type={type}
      className={classes}
      aria-busy={busy || undefined}
      onClick={() => {
        if (state === 'idle') onClick?.();
      }}
    >
      {busy && late && <span className="spinner spin" aria-hidden="true" />}
      {done && <Icon name="check" size={14} stroke={2} />}
      {busy ? (busyLabel ?? children) : done ? (doneLabel ?? children) : children}
    </button>
  );
}
