import { createRoot } from 'react-dom/client';
import './styles/index.css';
import { AppErrorBoundary } from './features/frame/AppErrorBoundary';
import { AppRoot } from './features/frame/AppRoot';
import { inShell, revealWindow } from './host';
import { installAutocompleteOff, suppressBrowserShortcuts, suppressContextMenu } from './startup';
import { StoreProvider } from './store';
import { applyStoredTheme } from './ui';

applyStoredTheme();
suppressContextMenu();
installAutocompleteOff();
suppressBrowserShortcuts();

createRoot(document.getElementById('root')!).render(
  <AppErrorBoundary>
    <StoreProvider>
      <AppRoot />
    </StoreProvider>
  </AppErrorBoundary>,
);

// Side by side with the first render: the reveal does not wait for it.
if (inShell()) void revealWindow();
