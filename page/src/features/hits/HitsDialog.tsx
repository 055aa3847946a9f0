import { paramsTitle } from '../../format/formats';
import { useStore } from '../../store';
import { DialogWindow, ErrorBox } from '../../ui';
import { HitsResultView } from './HitsResultView';
import { HitsScanning } from './HitsScanning';
import { useHitsScan } from './useHitsScan';

/**
 * The distribution of guaranteed hits over all formations. The scan lives as
 * long as the dialog; while it runs the only way out is its "Cancelar".
 */
export function HitsDialog() {
  const { s, d } = useStore();
  const { progress, result, error } = useHitsScan();
  const close = () => d({ type: 'fechar' });
  const title = `Acertos ${s.snap ? paramsTitle(s.snap.params) : ''}`.trim();
  const scanning = !result && !error;
  const ok = (
    <button type="button" className="btn btn-primary" autoFocus onClick={close}>
      OK
    </button>
  );

  if (scanning) {
    return (
      <DialogWindow title={title} width={600} appMark bodyClass="win-body hits-scan">
        <HitsScanning progress={progress} formations={Number(s.snap?.preview.formations ?? 0)} onCancel={close} />
      </DialogWindow>
    );
  }
  return (
    <DialogWindow title={title} width={600} appMark onClose={close} footer={ok}>
      {result ? <HitsResultView result={result} t={s.snap?.params.t ?? 0} /> : <ErrorBox>{error}</ErrorBox>}
    </DialogWindow>
  );
}
