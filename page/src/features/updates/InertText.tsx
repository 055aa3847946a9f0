import { notePieces } from './inertBidi';
import './updates.css';

/** A text of the release site, its bidirectional controls shown by their code points. */
export function InertText({ text }: { text: string }) {
  return notePieces(text).map((p, j) =>
    'text' in p ? (
      p.text
    ) : (
      <span key={j} className="upd-ctl">
        {p.control}
      </span>
    ),
  );
}
