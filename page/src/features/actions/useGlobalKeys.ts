import { useEffect } from 'react';
import { useStore } from '../../store';
import { useLatest } from '../../ui';
import { decideGlobalKey } from './actions';

/** Turns key presses that reach the window into actions, for the page's life. */
export function useGlobalKeys(): void {
  const ctx = useStore();
  const latest = useLatest(ctx);
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const c = latest.current;
      const { prevent, run } = decideGlobalKey(e, c.s.snap, c.s.dialogos.length > 0);
      if (prevent) e.preventDefault();
      run?.run(c);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [latest]);
}
