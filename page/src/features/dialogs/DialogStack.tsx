import { useStore } from '../../store';
import { DialogActiveContext } from '../../ui';
import { dialogRegistry } from './registry';

/** One dialog per stack entry, in stack order; only the last is active. */
export function DialogStack() {
  const { dialogos } = useStore().s;
  const top = dialogos.length - 1;
  return dialogos.map((id, i) => {
    const Dialog = dialogRegistry[id];
    return (
      <DialogActiveContext.Provider key={id} value={i === top}>
        <Dialog active={i === top} />
      </DialogActiveContext.Provider>
    );
  });
}
