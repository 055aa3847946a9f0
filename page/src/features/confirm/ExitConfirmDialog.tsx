import { useStore } from '../../store';
import { DialogWindow } from '../../ui';
import { exitDetail } from './confirmTexts';

export function ExitConfirmDialog() {
  const { s, d } = useStore();
  const close = () => d({ type: 'fechar' });
  return (
    <DialogWindow
      title="Sair do Zelmor"
      width={380}
      bodyClass="win-body conf-body"
      onClose={close}
      footer={
        <>
          <button type="button" className="btn btn-secondary" autoFocus onClick={close}>
            Cancelar
          </button>
          <button type="button" className="btn btn-primary" onClick={() => d({ type: 'abrir', dialogo: 'saindo' })}>
            Parar e sair
          </button>
        </>
      }
    >
      <p className="dlg-q">
        O cálculo ainda está rodando.
        <small>{exitDetail(s.snap?.best ?? null, s.snap?.exported ?? false)}</small>
      </p>
    </DialogWindow>
  );
}
