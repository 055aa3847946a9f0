// The theme in force: the saved choice, or the system's under "sistema".
import { useEffect, useState } from 'react';
import { applyWindowBackground } from '../host';
import { readSavedSession, type Tema } from '../store';

const DARK_QUERY = '(prefers-color-scheme: dark)';

export function systemPrefersDark(): boolean {
  return typeof matchMedia === 'function' && matchMedia(DARK_QUERY).matches;
}

export function isDark(tema: unknown, systemDark: boolean): boolean {
  return tema === 'escuro' || (tema === 'sistema' && systemDark);
}

function setDataTheme(dark: boolean): void {
  document.documentElement.dataset.theme = dark ? 'dark' : 'light';
}

/** Before the first render, so the first frame already has its colours. */
export function applyStoredTheme(): void {
  const tema = readSavedSession().tema;
  setDataTheme(isDark(typeof tema === 'string' ? tema : 'sistema', systemPrefersDark()));
}

/** Whether the dark theme is in force, following the system preference live. */
export function useTheme(tema: Tema): boolean {
  const [systemDark, setSystemDark] = useState(systemPrefersDark);
  useEffect(() => {
    if (typeof matchMedia !== 'function') return;
    const mq = matchMedia(DARK_QUERY);
    const onChange = () => setSystemDark(mq.matches);
    mq.addEventListener('change', onChange);
    return () => mq.removeEventListener('change', onChange);
  }, []);
  const dark = isDark(tema, systemDark);
  useEffect(() => {
    setDataTheme(dark);
    void applyWindowBackground();
  }, [dark]);
  return dark;
}
