// What stays of the window when rendering the application fails: the
// frameless window keeps its title bar, so it can still be moved and closed,
// and says what happened instead of showing nothing.
import { Component, type ErrorInfo, type MouseEvent, type ReactNode } from 'react';
import { closeWindow, dragRegionPress, minimizeWindow } from '../../host';
import { CloseButton } from './TitleBar';

export const CRASH_TEXT = 'Não foi possível mostrar a janela do Zelmor.';
export const CRASH_HINT = 'Feche e abra o programa de novo. Se o problema continuar, reinstale a versão mais recente.';

function CrashFrame() {
  const onPress = (e: MouseEvent) => {
    if ((e.target as Element).closest('.winbtns')) return;
    dragRegionPress(e);
  };
  return (
    <div className="app">
      <header className="titlebar" onMouseDown={onPress}>
        <div className="app-mark">Z</div>
        <div className="titlebar-title">
          <span>Zelmor</span>
        </div>
        <div className="winbtns">
          <button className="winbtn" title="Minimizar" onClick={minimizeWindow}>
            <span className="bar" />
          </button>
          <CloseButton onClose={closeWindow} />
        </div>
      </header>
      <div className="app-crash" role="alert">
        <p className="app-crash-text">{CRASH_TEXT}</p>
        <p className="app-crash-hint">{CRASH_HINT}</p>
      </div>
    </div>
  );
}

export class AppErrorBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('Zelmor: falha ao mostrar a janela', error, info.componentStack);
  }

  render(): ReactNode {
    return this.state.failed ? <CrashFrame /> : this.props.children;
  }
}
