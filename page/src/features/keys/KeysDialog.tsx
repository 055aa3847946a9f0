import { useStore } from '../../store';
import { DialogWindow, Kbd } from '../../ui';
import { actions } from '../actions/actions';
import { keyLines } from './keyLines';

export function KeysDialog() {
  const { d } = useStore();
  // read at render time: the action table and the registry import each other
  const lines = keyLines(actions);
  return (
    <DialogWindow title="Teclas (F1)" width={420} bodyClass="win-body keys-body" onClose={() => d({ type: 'fechar' })}>
      {lines.map((l) => (
        <div key={l.key} className="keys-line">
          <span>
            <Kbd>{l.key}</Kbd>
          </span>
          <span>{l.label}</span>
        </div>
      ))}
    </DialogWindow>
  );
}
