import { useCallback, useEffect, useState } from 'react';
import { closeWindow, useCloseRequest } from '../../host';
import type { ActionId } from '../../host/types';
import { useStore } from '../../store';
import { ContextMenuHost, useTheme } from '../../ui';
import { EXIT_EVENT } from '../actions/actions';
import { DialogStack } from '../dialogs/DialogStack';
import { MainArea } from '../main';
import { useGlobalKeys } from '../actions/useGlobalKeys';
import { startUpdates } from '../updates/updateCycle';
import { useUpdateState } from '../updates/updateState';
import { Sidebar } from './Sidebar';
import { StatusBar } from './StatusBar';
import { TitleBar } from './TitleBar';

export function AppRoot() {
  const { s, d } = useStore();
  const [hover, setHover] = useState<ActionId | null>(null);
  const escuro = useTheme(s.tema);
  useGlobalKeys();
  const update = useUpdateState();

  useEffect(() => startUpdates(), []);
  useEffect(() => {
    if (update.novidades) d({ type: 'empilhar', dialogo: 'novidades' });
  }, [update.novidades, d]);

  const running = s.snap?.running ?? false;
  // A run must be stopped (and confirmed) before the window goes away.
  const closeProcedure = useCallback(() => {
    if (!running) closeWindow();
    else d({ type: 'abrir', dialogo: 'sair' });
  }, [running, d]);

  // Stable, so the title bar skips the render of every snapshot.
  const onTema = useCallback(() => d({ type: 'tema', tema: escuro ? 'claro' : 'escuro' }), [escuro, d]);
  const onAtualizacao = useCallback(() => d({ type: 'empilhar', dialogo: 'atualizar' }), [d]);

  useCloseRequest(closeProcedure);
  useEffect(() => {
    window.addEventListener(EXIT_EVENT, closeProcedure);
    return () => window.removeEventListener(EXIT_EVENT, closeProcedure);
  }, [closeProcedure]);

  return (
    <div className="app">
      {/* behind a dialog nothing takes the focus: Tab and Enter stay in the dialog */}
      <div className="app-frame" inert={s.dialogos.length > 0}>
        <TitleBar
          onClose={closeProcedure}
          escuro={escuro}
          onTema={onTema}
          atualizacaoPronta={update.fase === 'pronta' ? update.versao : null}
          onAtualizacao={onAtualizacao}
        />
        <div className="app-body">
          <Sidebar onHover={setHover} />
          <MainArea />
        </div>
        <StatusBar hover={hover} />
      </div>
      <DialogStack />
      <ContextMenuHost />
    </div>
  );
}
