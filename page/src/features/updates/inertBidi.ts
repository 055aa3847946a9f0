// Release notes come from the server as they were written. The explicit
// bidirectional controls (embeddings, overrides and isolates) would reorder
// the text around them, so that "\u202egnp.exe" reads "exe.png"; they are
// shown as their code points instead, and the note reads in its stored order.

/** A piece of a note: plain text, or one bidirectional control shown by its code point. */
export type NotePiece = { text: string } | { control: string };

const CONTROLS = /[\u202a-\u202e\u2066-\u2069]/g;

export function notePieces(note: string): NotePiece[] {
  const pieces: NotePiece[] = [];
  let from = 0;
  for (const m of note.matchAll(CONTROLS)) {
    if (m.index > from) pieces.push({ text: note.slice(from, m.index) });
    pieces.push({ control: `U+${m[0].charCodeAt(0).toString(16).toUpperCase()}` });
    from = m.index + 1;
  }
  if (from < note.length || pieces.length === 0) pieces.push({ text: note.slice(from) });
  return pieces;
}
