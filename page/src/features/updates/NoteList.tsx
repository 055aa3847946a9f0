import { notePieces } from './inertBidi';
import './updates.css';

/** Note lines as a bulleted list. */
export function NoteList({ notas }: { notas: readonly string[] }) {
  return (
    <ul className="upd-notes">
      {notas.map((n, i) => (
        <li key={i}>
          {notePieces(n).map((p, j) =>
            'text' in p ? (
              p.text
            ) : (
              <span key={j} className="upd-ctl">
                {p.control}
              </span>
            ),
          )}
        </li>
      ))}
    </ul>
  );
}
