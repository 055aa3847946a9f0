import { useLayoutEffect, useRef, type CSSProperties, type ReactNode } from 'react';
import { fittedSize } from './autoFit';

export interface AutoFitTextProps {
  children: ReactNode;
  /** Font size in px. */
  max: number;
  min?: number;
  className?: string;
  style?: CSSProperties;
}

/** One line of text that shrinks to fit its box. */
export function AutoFitText({ children, max, min = 14, className, style }: AutoFitTextProps) {
  const box = useRef<HTMLDivElement>(null);
  const text = useRef<HTMLSpanElement>(null);

  useLayoutEffect(() => {
    const b = box.current;
    const t = text.current;
    if (!b || !t) return;
    // The size is set on the element itself, so a re-render that keeps the
    // text does not undo it and costs no measurement.
    const fit = () => {
      t.style.fontSize = `${max}px`;
      const cs = getComputedStyle(b);
      const inner = b.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
      let size = fittedSize(max, min, t.getBoundingClientRect().width, inner);
      t.style.fontSize = `${size}px`;
      // glyph widths do not scale exactly with the size (hinting, rounding):
      // a text fitted to the pixel may still be one or two pixels too wide
      while (size > min && t.getBoundingClientRect().width > inner) {
        size = Math.max(min, size - 0.5);
        t.style.fontSize = `${size}px`;
      }
    };
    fit();
    const observer = new ResizeObserver(fit);
    observer.observe(b);
    // the web font is narrower than its fallback: measure again once it is in
    document.fonts?.addEventListener('loadingdone', fit);
    return () => {
      observer.disconnect();
      document.fonts?.removeEventListener('loadingdone', fit);
    };
  }, [children, max, min]);

  return (
    <div ref={box} className={className ? `autofit ${className}` : 'autofit'} style={style}>
      <span ref={text}>{children}</span>
    </div>
  );
}
