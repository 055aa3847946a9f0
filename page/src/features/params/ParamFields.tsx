import type { KeyboardEvent } from 'react';
import { FIELDS, fieldId, filterField, type FieldKey, type FieldTexts } from './fields';
import { fieldMove, ringIndex } from './keys';

export function focusField(index: number): void {
  document.getElementById(fieldId(FIELDS[index].key))?.focus();
}

interface Props {
  texts: FieldTexts;
  onChange(key: FieldKey, text: string): void;
  /** Dezenas and Condição get the error border. */
  bad: boolean;
  onSubmit(): void;
}

export function ParamFields({ texts, onChange, bad, onSubmit }: Props) {
  const onKeyDown = (index: number) => (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      onSubmit();
      return;
    }
    const el = e.currentTarget;
    const move = fieldMove(e, { start: el.selectionStart ?? 0, end: el.selectionEnd ?? 0, length: el.value.length });
    if (move === 0) return;
    e.preventDefault();
    focusField(ringIndex(index, move));
  };

  return (
    <div className="pd-fields">
      {FIELDS.map(({ key, label }, index) => (
        <label key={key}>
          <span className="field">{label}</span>
          <input
            id={fieldId(key)}
            className={bad && (key === 'v' || key === 'm') ? 'input pd-value bad-in' : 'input pd-value'}
            inputMode="numeric"
            autoComplete="off"
            spellCheck={false}
            autoFocus={index === 0}
            value={texts[key]}
            onChange={(e) => onChange(key, filterField(e.target.value))}
            onFocus={(e) => e.currentTarget.select()}
            onMouseDown={(e) => {
              // the first click selects the whole text; a click in a focused field places the caret
              if (document.activeElement === e.currentTarget) return;
              e.preventDefault();
              e.currentTarget.focus();
            }}
            onKeyDown={onKeyDown(index)}
          />
        </label>
      ))}
    </div>
  );
}
