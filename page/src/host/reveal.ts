// Showing the hidden window once the page has settled. Timers drive every
// wait: a hidden window gets no animation frames.
import { inShell, isWindows } from './invoke';
import { janelaPronta } from './api';
import { applyWindowBackground, innerSize, showWindow } from './window';

const sleep = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

interface UserAgentDataLike {
  getHighEntropyValues?(hints: string[]): Promise<{ platform?: string; platformVersion?: string }>;
}

export async function addHtmlClasses(): Promise<void> {
  if (!inShell()) return;
  const root = document.documentElement.classList;
  root.add('in-shell');
  if (!isWindows()) {
    root.add('noframe');
    return;
  }
  try {
    const uad = (navigator as Navigator & { userAgentData?: UserAgentDataLike }).userAgentData;
    const data = await uad?.getHighEntropyValues?.(['platformVersion']);
    if (!data || data.platform !== 'Windows') return;
    const major = parseInt(data.platformVersion ?? '0', 10);
    if (major >= 13) root.add('win11');
  } catch {
    // no platform data: the Windows 10 edge line stays
  }
}

/** Waits until the page's height in device pixels matches the window's inner height. */
export async function waitForStableSize(): Promise<void> {
  const deadline = Date.now() + 500;
  while (Date.now() < deadline) {
    let size: { height: number };
    try {
      size = await innerSize();
    } catch {
      return;
    }
    if (Math.abs(window.innerHeight * window.devicePixelRatio - size.height) <= 2) return;
    await sleep(16);
  }
}

export async function revealWindow(): Promise<void> {
  try {
    await addHtmlClasses();
    await applyWindowBackground();
    await sleep(40);
    await waitForStableSize();
    await janelaPronta();
  } catch {
    await showWindow().catch(() => undefined);
  }
}
