export interface SwitchProps {
  on: boolean;
  /** Without it the switch only shows a state and the row around it takes the clicks. */
  onChange?: (on: boolean) => void;
  small?: boolean;
  label: string;
}

export function Switch({ on, onChange, small = false, label }: SwitchProps) {
  const flip = onChange ? () => onChange(!on) : undefined;
  return (
    <span
      role="switch"
      aria-checked={on}
      aria-label={label}
      tabIndex={onChange ? 0 : undefined}
      className={`switch${on ? ' on' : ''}${small ? ' small' : ''}`}
      onClick={flip}
      onKeyDown={(e) => {
        if (!flip || (e.key !== ' ' && e.key !== 'Enter')) return;
        e.preventDefault();
        flip();
      }}
    >
      <span className="knob" />
    </span>
  );
}
