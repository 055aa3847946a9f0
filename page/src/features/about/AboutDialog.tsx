import { inShell } from '../../host';
import { useStore } from '../../store';
import { BusyButton, DialogWindow } from '../../ui';
import { InertText } from '../updates/InertText';
import { releaseSite } from '../updates/releases';
import { checkForUpdates } from '../updates/updateCycle';
import { useUpdateState } from '../updates/updateState';
import { aboutStatus } from './aboutTexts';
import { VersionHistory } from './VersionHistory';
import '../updates/updates.css';
import './about.css';

export function AboutDialog() {
  const { d } = useStore();
  const u = useUpdateState();
  const shell = inShell();
  const status = aboutStatus(u);
  const close = () => d({ type: 'fechar' });
  return (
    <DialogWindow
      title="Sobre"
      width={520}
      height="min(640px, calc(100vh - 56px))"
      bodyClass="sobre-corpo"
      onClose={close}
      footer={
        <button type="button" className="btn btn-primary" autoFocus onClick={close}>
          OK
        </button>
      }
    >
      <div className="sobre">
        <div className="sobre-cab">
          <div className="sobre-marca">Z</div>
          <div>
            <div className="sobre-nome">Zelmor{u.atual && <span className="sobre-ver"> {u.atual}</span>}</div>
            <div className="sobre-sub">fechamentos de loteria</div>
          </div>
          {shell && (
            <div className="sobre-acao">
              {/* One button in every phase: when the check it started finds an
                  update it turns into the install button and keeps the focus,
                  which a button put in its place would drop to the page. */}
              {u.fase === 'pronta' ? (
                <BusyButton state="idle" onClick={() => d({ type: 'empilhar', dialogo: 'atualizar' })}>
                  Reiniciar e atualizar
                </BusyButton>
              ) : (
                <BusyButton
                  className="btn btn-secondary"
                  // an automatic check leaves it free: a press takes that check over
                  state={(u.fase === 'procurando' || u.fase === 'baixando') && u.forcada ? 'busy' : 'idle'}
                  busyLabel="Procurando…"
                  onClick={() => void checkForUpdates(true)}
                >
                  Procurar atualizações
                </BusyButton>
              )}
            </div>
          )}
        </div>
        {status && (
          <p className={u.fase === 'erro' ? 'upd-hint sobre-status erro' : 'upd-hint sobre-status'}>
            <InertText text={status} />
          </p>
        )}
        <div className="sobre-creditos">
          <p>A regra construtiva vem do Ostrand 2.3, o programa que deu origem ao Zelmor.</p>
          <p className="sobre-tecnica">Regra: guloso + trocas neutras. Extra: simulated annealing.</p>
        </div>
        {shell && releaseSite() !== null && <VersionHistory atual={u.atual} />}
      </div>
    </DialogWindow>
  );
}
