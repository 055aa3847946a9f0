// "Dezenas sorteadas": the draw picked on a ticket of the numbers 1..v, at
// most m of them.
import { useState } from 'react';
import { twoDigits } from '../../format/formats';
import { DialogWindow } from '../../ui';

interface Props {
  v: number;
  m: number;
  inicial: readonly number[];
  onOk(numbers: number[]): void;
  onCancelar(): void;
}

export function DrawPickerDialog({ v, m, inicial, onOk, onCancelar }: Props) {
  const [chosen, setChosen] = useState<ReadonlySet<number>>(() => new Set(inicial));
  const full = chosen.size >= m;
  const toggle = (d: number) => {
    if (!chosen.has(d) && full) return;
    const next = new Set(chosen);
    if (next.has(d)) next.delete(d);
    else next.add(d);
    setChosen(next);
  };
  const confirm = () => onOk([...chosen].sort((a, b) => a - b));
  const footer = (
    <>
      <button
        type="button"
        className="btn btn-secondary foot-left"
        disabled={chosen.size === 0}
        onClick={() => setChosen(new Set())}
      >
        Limpar
      </button>
      <button type="button" className="btn btn-secondary" onClick={onCancelar}>
        Cancelar
      </button>
      <button type="button" className="btn btn-primary" autoFocus onClick={confirm}>
        OK
      </button>
    </>
  );
  return (
    <DialogWindow title="Dezenas sorteadas" width={480} onClose={onCancelar} footer={footer}>
      <div className="picker-head">
        <span className="dim-700">Clique nas dezenas sorteadas.</span>
        <span className={full ? 'picker-count full' : 'picker-count'}>
          {chosen.size} de {m}
        </span>
      </div>
      <div
        className="picker-grid"
        // A clicked cell keeps the focus; Enter still confirms, as it does
        // from OK, and Space toggles the cell.
        onKeyDown={(e) => {
          if (e.key !== 'Enter' || e.ctrlKey || e.altKey || e.shiftKey || e.metaKey) return;
          e.preventDefault();
          confirm();
        }}
      >
        {Array.from({ length: v }, (_, i) => {
          const d = i + 1;
          const on = chosen.has(d);
          return (
            <button
              key={d}
              type="button"
              className={on ? 'pcell on' : full ? 'pcell blocked' : 'pcell'}
              onClick={() => toggle(d)}
            >
              {twoDigits(d)}
            </button>
          );
        })}
      </div>
      {full && <div className="picker-limit">Limite da Condição ({m}) atingido. Desmarque uma para trocar.</div>}
    </DialogWindow>
  );
}
