import { useEffect, useState } from 'react';
import { useStore } from '../../store';
import { DialogWindow } from '../../ui';
import { IndeterminateBar } from './IndeterminateBar';
import { stoppingDetail } from './confirmTexts';

/** A stop that ends sooner is never seen. */
export const STOPPING_HIDDEN_MS = 300;

export function StoppingDialog() {
  const { s, d } = useStore();
  const [shown, setShown] = useState(false);
  const running = s.snap?.running ?? false;

  useEffect(() => {
    if (!running) d({ type: 'remover', dialogo: 'parando' });
  }, [running, d]);
  useEffect(() => {
    const timer = setTimeout(() => setShown(true), STOPPING_HIDDEN_MS);
    return () => clearTimeout(timer);
  }, []);

  // On the stack all along, so the dialogs below are inactive and keys are held.
  if (!shown) return null;
  return (
    <DialogWindow title="Parar (F5)" width={380} bodyClass="win-body stop-body">
      <p className="dlg-q stop-q">
        Parando o cálculo…
        <small>{stoppingDetail(s.snap?.phase ?? '')}</small>
      </p>
      <IndeterminateBar />
    </DialogWindow>
  );
}
