// Every text of the release site (a version, its notes) comes as it was
// written there. The bidirectional controls (embeddings, overrides, isolates
// and the marks) would reorder the text around them, so that "\u202egnp.exe"
// reads "exe.png" and "\u202e0.1.5" reads "5.1.0"; they are shown as their
// code points instead, and the text reads in its stored order.

/** A piece of a text: plain text, or one bidirectional control shown by its code point. */
export type NotePiece = { text: string } | { control: string };

const CONTROLS = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g;

export function notePieces(note: string): NotePiece[] {
  const pieces: NotePiece[] = [];
  let from = 0;
  for (const m of note.matchAll(CONTROLS)) {
    if (m.index > from) pieces.push({ text: note.slice(from, m.index) });
    pieces.push({ control: `U+${m[0].charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}` });
    from = m.index + 1;
  }
  if (from < note.length || pieces.length === 0) pieces.push({ text: note.slice(from) });
  return pieces;
}

/** The same text where only plain text can go (a title, a tooltip): each control as its code point. */
export function inertText(text: string): string {
  return notePieces(text)
    .map((p) => ('text' in p ? p.text : p.control))
    .join('');
}
