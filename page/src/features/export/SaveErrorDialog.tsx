import { useStore } from '../../store';
import { DialogWindow, Icon } from '../../ui';

/** A failed write, above the export dialog, which keeps its inputs. */
export function SaveErrorDialog() {
  const { s, d } = useStore();
  const close = () => d({ type: 'fechar' });
  const footer = (
    <button type="button" className="btn btn-primary" autoFocus onClick={close}>
      OK
    </button>
  );
  return (
    <DialogWindow title="Erro" width={400} onClose={close} footer={footer}>
      <div className="save-err">
        <Icon name="alert" size={22} />
        <div>
          <div data-testid="save-error">{s.erroGravar?.msg}</div>
          <div className="save-err-path" data-testid="save-error-path">
            {s.erroGravar?.caminho}
          </div>
        </div>
      </div>
    </DialogWindow>
  );
}
