import { useEffect } from 'react';
import { api, closeWindow } from '../../host';
import { DialogWindow } from '../../ui';
import { IndeterminateBar } from './IndeterminateBar';

export function ExitingDialog() {
  useEffect(() => {
    // the host ends the process once the engine's thread is joined; if it
    // cannot, the window still goes
    api.shutdownAndExit().catch(() => closeWindow());
  }, []);
  return (
    <DialogWindow title="Sair do Zelmor" width={380} bodyClass="win-body stop-body">
      <p className="exit-msg">Parando o motor e aguardando a thread terminar…</p>
      <IndeterminateBar />
    </DialogWindow>
  );
}
