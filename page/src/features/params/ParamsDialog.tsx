// Dezenas, Por jogo, Garantia and Condição, with the host's live preview;
// OK makes them the parameters in force.
import { useEffect, useRef, useState } from 'react';
import { api, errorText, type Snapshot } from '../../host';
import { useStore } from '../../store';
import { ContextMenu, DialogWindow, Icon, useDialogActive } from '../../ui';
import {
  FIELDS,
  fieldId,
  fieldsKey,
  isChanged,
  messageOf,
  badFields,
  paramsOf,
  textsFromKey,
  textsOf,
  WARNING,
  type FieldTexts,
} from './fields';
import { entryIndex } from './keys';
import { ParamFields, focusField } from './ParamFields';
import { MessageRow, PreviewCells } from './PreviewBox';
import { usePreview } from './usePreview';
import './params.css';

const FIELD_IDS = FIELDS.map(({ key }) => fieldId(key));

/** Right or Left with the focus outside the fields enters them, while this dialog is on top. */
function useArrowEntry(active: boolean) {
  useEffect(() => {
    if (!active) return;
    const onKey = (e: KeyboardEvent) => {
      const index = entryIndex(e.key, FIELDS.length);
      if (index === null || e.defaultPrevented) return;
      if (FIELD_IDS.includes(document.activeElement?.id ?? '')) return;
      e.preventDefault();
      focusField(index);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [active]);
}

export function ParamsDialog() {
  const { s } = useStore();
  // opened only once a snapshot exists (the action is off before)
  return s.snap ? <ParamsBody snap={s.snap} /> : null;
}

function ParamsBody({ snap }: { snap: Snapshot }) {
  const { s, d, exec } = useStore();
  const active = useDialogActive();
  const [texts, setTexts] = useState<FieldTexts>(() => textsOf(snap.params));
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const [refusal, setRefusal] = useState<{ key: string; text: string } | null>(null);
  const [sending, setSending] = useState(false);
  const recentes = useRef<HTMLButtonElement>(null);
  useArrowEntry(active);

  const key = fieldsKey(texts);
  const params = paramsOf(texts);
  const shown = usePreview(key, params);
  // a preview stays on screen until the next answer; OK waits for the one of these fields
  const preview = key && shown ? shown.preview : null;
  const current = shown?.key === key ? shown.preview : null;
  const okEnabled = !!params && !!current?.valid && !sending;
  const bad = badFields(preview);
  const message = messageOf(texts, preview) ?? (refusal?.key === key ? refusal.text : null);

  const close = () => d({ type: 'remover', dialogo: 'parametros' });
  const submit = async () => {
    if (!okEnabled || !params) return;
    setSending(true);
    let refused: string | null = null;
    await exec(async () => {
      try {
        await api.setParams(params);
      } catch (e) {
        // shown here, over the fields that caused it, rather than as a notice
        refused = errorText(e);
      }
    });
    setSending(false);
    if (refused === null) close();
    else setRefusal({ key, text: refused });
  };

  const openMenu = () => {
    const r = recentes.current?.getBoundingClientRect();
    if (r) setMenu({ x: r.right - 200, y: r.bottom + 4 });
  };
  const fill = (recent: string) => {
    const t = textsFromKey(recent);
    if (t) setTexts(t);
  };

  const footer = (
    <>
      <button type="button" className="btn btn-secondary" onClick={close}>
        Cancelar
      </button>
      <button type="button" className="btn btn-primary" disabled={!okEnabled} onClick={() => void submit()}>
        OK
      </button>
    </>
  );

  return (
    <DialogWindow title="Parâmetros" width={440} onClose={close} footer={footer}>
      <ParamFields
        texts={texts}
        bad={bad}
        onChange={(k, text) => setTexts((t) => ({ ...t, [k]: text }))}
        onSubmit={() => void submit()}
      />
      <MessageRow message={message} preview={preview}>
        <button
          ref={recentes}
          type="button"
          className="btn btn-secondary pd-recentes"
          title="Últimos parâmetros usados: escolher preenche, OK aplica"
          disabled={s.recentes.length === 0}
          onClick={openMenu}
        >
          Recentes
          <Icon name="chevD" size={13} />
        </button>
      </MessageRow>
      <PreviewCells texts={texts} preview={preview} bad={bad} />
      {isChanged(texts, snap.params) && <div className="pd-warning">{WARNING}</div>}
      {menu && (
        <ContextMenu
          x={menu.x}
          y={menu.y}
          width={200}
          head="Últimos parâmetros · OK aplica"
          items={s.recentes.map((r) => ({ label: r, icon: r === key ? 'check' : undefined, onClick: () => fill(r) }))}
          onClose={() => setMenu(null)}
        />
      )}
    </DialogWindow>
  );
}
