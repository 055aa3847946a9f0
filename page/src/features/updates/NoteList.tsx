import { InertText } from './InertText';
import './updates.css';

/** Note lines as a bulleted list. */
export function NoteList({ notas }: { notas: readonly string[] }) {
  return (
    <ul className="upd-notes">
      {notas.map((n, i) => (
        <li key={i}>
          <InertText text={n} />
        </li>
      ))}
    </ul>
  );
}
