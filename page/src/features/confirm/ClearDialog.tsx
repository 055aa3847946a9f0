import { useState } from 'react';
import { api } from '../../host';
import { useStore } from '../../store';
import { DialogWindow } from '../../ui';
import { clearDetail } from './confirmTexts';

export function ClearDialog() {
  const { s, d, exec } = useStore();
  const [busy, setBusy] = useState(false);
  const close = () => d({ type: 'fechar' });
  const yes = async () => {
    setBusy(true);
    // a refusal becomes the notice; the question is answered either way
    await exec(() => api.clear());
    d({ type: 'remover', dialogo: 'limpar' });
  };
  return (
    <DialogWindow
      title="Limpar (Alt+L)"
      width={380}
      bodyClass="win-body conf-body"
      onClose={close}
      footer={
        <>
          <button type="button" className="btn btn-secondary" onClick={close}>
            Não
          </button>
          <button type="button" className="btn btn-primary" autoFocus disabled={busy} onClick={() => void yes()}>
            Sim
          </button>
        </>
      }
    >
      <p className="dlg-q">
        Limpar o fechamento atual?
        <small>{clearDetail(s.snap?.wheel_len ?? 0, s.snap?.marked_len ?? 0)}</small>
      </p>
    </DialogWindow>
  );
}
