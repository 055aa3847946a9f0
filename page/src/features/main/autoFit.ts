// The font size that fits one line of text into its box.

/** textWidth measured at `max` px; boxWidth is the box's inner width. */
export function fittedSize(max: number, min: number, textWidth: number, boxWidth: number): number {
  if (textWidth > boxWidth && textWidth > 0) return Math.max(min, Math.floor((max * boxWidth) / textWidth));
  return max;
}
