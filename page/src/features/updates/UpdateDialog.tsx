import { formatInt } from '../../format/formats';
import { useStore } from '../../store';
import { BusyButton, DialogWindow, ErrorBox } from '../../ui';
import { inertText } from './inertBidi';
import { NoteList } from './NoteList';
import { installUpdate } from './updateCycle';
import { useUpdateState } from './updateState';
import './updates.css';

export function UpdateDialog() {
  const { s, d } = useStore();
  const u = useUpdateState();
  const installing = u.fase === 'instalando';
  const running = s.snap?.running ?? false;
  const wheelLen = s.snap?.wheel_len ?? 0;
  // nothing may interrupt the install once it has started
  const close = () => {
    if (!installing) d({ type: 'remover', dialogo: 'atualizar' });
  };
  return (
    <DialogWindow
      title={`Zelmor ${inertText(u.versao)}`}
      width={460}
      onClose={close}
      footer={
        <>
          <button type="button" className="btn btn-secondary" disabled={installing} onClick={close}>
            Depois
          </button>
          <BusyButton
            state={installing ? 'busy' : 'idle'}
            busyLabel="Atualizando…"
            disabled={running || (u.fase !== 'pronta' && u.fase !== 'erro')}
            onClick={() => void installUpdate()}
          >
            Reiniciar e atualizar
          </BusyButton>
        </>
      }
    >
      <p className="upd-head">Atualização pronta para instalar</p>
      {u.notas.length > 0 && (
        <>
          <div className="upd-label">O que há de novo</div>
          <NoteList notas={u.notas} />
        </>
      )}
      {running ? (
        <div className="upd-info">Pare o cálculo primeiro (F5).</div>
      ) : (
        wheelLen > 0 && (
          <p className="upd-hint">
            O fechamento atual ({formatInt(wheelLen)} jogos) será descartado. Exporte antes se quiser guardá-lo.
          </p>
        )
      )}
      <p className="upd-hint">O Zelmor fecha, instala a versão nova e abre de novo sozinho.</p>
      {u.fase === 'erro' && <ErrorBox>Não foi possível atualizar: {u.erro}</ErrorBox>}
    </DialogWindow>
  );
}
