import { useEffect } from 'react';
import { useStore } from '../../store';
import { DialogWindow } from '../../ui';
import { NoteList } from './NoteList';
import { setUpdateState, useUpdateState } from './updateState';

export function WhatsNewDialog() {
  const { d } = useStore();
  const { novidades } = useUpdateState();
  // shown once per version change: closing forgets the notes
  const close = () => {
    setUpdateState({ novidades: null });
    d({ type: 'remover', dialogo: 'novidades' });
  };
  useEffect(() => {
    if (novidades === null) d({ type: 'remover', dialogo: 'novidades' });
  }, [novidades, d]);
  if (novidades === null) return null;
  return (
    <DialogWindow
      title={`Novidades da versão ${novidades.versao}`}
      width={460}
      onClose={close}
      footer={
        <button type="button" className="btn btn-primary" autoFocus onClick={close}>
          OK
        </button>
      }
    >
      <NoteList notas={novidades.notas} />
    </DialogWindow>
  );
}
