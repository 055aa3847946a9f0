import { useEffect, useState } from 'react';
import { api, errorText, saveFileDialog } from '../../host';
import type { ExportFormat } from '../../host/types';
import { formatInt } from '../../format/formats';
import { useStore } from '../../store';
import { BusyButton, DialogWindow, Icon, type BusyState } from '../../ui';
import { ExportPreview } from './ExportPreview';
import { FormatChoice } from './FormatChoice';
import { saveFilter, withFormatEnding } from './exportPath';
import { useExportPreview } from './useExportPreview';
import { useProposedPath } from './useProposedPath';

/** How long "Gravado" shows before the dialog goes. */
export const DONE_MS = 900;

/** Writes the wheel, or the rows chosen in the table, to a TXT or CSV file. */
export function ExportDialog() {
  const { s, d } = useStore();
  const selection = s.exportSel;
  const count = selection ? selection.length : (s.snap?.wheel_len ?? 0);
  const [format, setFormat] = useState<ExportFormat>('Txt');
  const [path, setPath] = useProposedPath(s.pastaExport);
  const [save, setSave] = useState<BusyState>('idle');
  const [written, setWritten] = useState<{ caminho: string; n: number } | null>(null);
  const lines = useExportPreview(format, selection, count);

  // The done state shows for a moment before the store closes the dialog.
  useEffect(() => {
    if (!written) return;
    const timer = setTimeout(() => d({ type: 'exportado', ...written }), DONE_MS);
    return () => clearTimeout(timer);
  }, [written, d]);

  const close = () => {
    if (save === 'idle') d({ type: 'fechar' });
  };
  const choose = (f: ExportFormat) => {
    setFormat(f);
    setPath((p) => withFormatEnding(p, f));
  };
  const browse = () => {
    saveFileDialog(path, [saveFilter(format)])
      .then((chosen) => chosen && setPath(chosen))
      .catch(() => undefined);
  };
  const write = async () => {
    const caminho = path;
    setSave('busy');
    try {
      const n = selection ? await api.exportRows(caminho, format, selection) : await api.export(caminho, format);
      setSave('done');
      setWritten({ caminho, n });
    } catch (e) {
      setSave('idle');
      d({ type: 'erroGravar', msg: errorText(e), caminho });
    }
  };

  const footer = (
    <>
      <button type="button" className="btn btn-secondary" disabled={save !== 'idle'} onClick={close}>
        Cancelar
      </button>
      <BusyButton
        state={save}
        busyLabel="Gravando…"
        doneLabel="Gravado"
        disabled={path.trim() === '' || count === 0}
        onClick={() => void write()}
      >
        Gravar
      </BusyButton>
    </>
  );

  return (
    <DialogWindow title="Exportar" width={520} onClose={close} footer={footer}>
      <div className="exp-count" data-testid="export-count">
        <strong>{formatInt(count)}</strong> {selection ? 'jogos selecionados na tabela' : 'jogos no fechamento atual'}
      </div>
      <div>
        <label className="field" htmlFor="export-path">
          Arquivo
        </label>
        <div className="exp-path">
          <input
            id="export-path"
            className="input"
            spellCheck={false}
            value={path}
            onChange={(e) => setPath(e.target.value)}
          />
          <button type="button" className="btn btn-secondary" onClick={browse}>
            <Icon name="folder" size={14} />
            Procurar…
          </button>
        </div>
      </div>
      <FormatChoice format={format} onChange={choose} />
      <ExportPreview lines={lines} count={count} />
    </DialogWindow>
  );
}
