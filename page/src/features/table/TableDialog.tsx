// The table of games: the current wheel drawn virtually from pages of rows,
// with highlighting, go-to, copying, a context menu and the draw check.
import { useState } from 'react';
import { paramsTitle } from '../../format/formats';
import type { Snapshot } from '../../host/types';
import { useStore } from '../../store';
import { DialogWindow } from '../../ui';
import { actionById, isEnabled } from '../actions/actions';
import type { DialogProps } from '../dialogs/ids';
import { drawText as drawTextOf, cleanDrawText } from './drawField';
import { DrawPickerDialog } from './DrawPickerDialog';
import { DrawResultDialog } from './DrawResultDialog';
import { FreqStrip } from './FreqDisplay';
import { RowsView, type RowsViewHandle } from './RowsView';
import { ascending } from './selection';
import { TableFooter } from './TableFooter';
import { TableMenu } from './TableMenu';
import { footerStatus, navText } from './texts';
import { DrawBar, GoToBar, HighlightBar } from './ToolBars';
import { useTableInteraction } from './useTableInteraction';
import { useElementWidth } from './useTableQueries';
import { useTableView } from './useTableView';
import './table.css';

type Sub = 'dezenas' | 'acertos' | null;

export function TableDialog({ active }: DialogProps) {
  const snap = useStore().s.snap;
  // opened only once a snapshot exists
  return snap ? <Table snap={snap} active={active} /> : null;
}

function Table({ snap, active }: { snap: Snapshot; active: boolean }) {
  const ctx = useStore();
  const [sub, setSub] = useState<Sub>(null);
  const [width, measureBody] = useElementWidth(960);
  const view = useTableView(snap, width);
  const [rows, setRows] = useState<RowsViewHandle | null>(null);
  const on = active && sub === null;
  const it = useTableInteraction(view, on, rows);
  const { s: sel } = it;
  const title = `Fechamento ${paramsTitle(snap.params)}`;
  const conf = view.conf;
  // a chip's click highlights its number, or clears the highlight it is
  const onFreq = (d: number) => view.highlight(d === view.q ? null : d);

  // The result dialog exists only while there is a result to show.
  const shownSub: Sub = sub === 'acertos' && !conf ? null : sub;

  return (
    <>
      <DialogWindow
        title={title}
        width="min(960px, calc(100vw - 48px))"
        height="calc(100vh - 72px)"
        appMark
        ownFocus
        bodyClass="win-fill"
        active={active && shownSub === null}
        onClose={() => ctx.d({ type: 'fechar' })}
      >
        <div className="tbl" ref={measureBody}>
          <div className="tools">
            <GoToBar
              title={title}
              text={it.goText}
              bad={it.goMsg !== ''}
              canCopySel={sel.sel.size > 0}
              canCopyAll={view.wheelLen > 0}
              onText={it.setGoText}
              onGo={() => void it.goTo()}
              onEscape={it.escapeGoTo}
              onCopySel={it.copySel}
              onCopyAll={it.copyAll}
              active={on}
            />
            <HighlightBar
              text={view.qText}
              nav={navText(view.q, view.hl, sel.cursor, view.hlKnown)}
              filter={view.filtered}
              canFilter={view.hl.length > 0}
              onText={view.typeHighlight}
              onStep={it.step}
              onFilter={it.toggleFilter}
            />
            <DrawBar
              text={view.drawText}
              m={view.m}
              best={conf?.best ?? null}
              winners={conf ? conf.best_rows.length : null}
              onText={(t) => view.setDrawText(cleanDrawText(t))}
              onPicker={() => setSub('dezenas')}
              onResult={() => setSub('acertos')}
              onWinners={it.goWinners}
            />
            {it.goMsg && <div className="goto-msg">{it.goMsg}</div>}
          </div>
          {view.wheelLen === 0 ? (
            <div className="tbl-empty">Ainda sem fechamento. Tecle F9 ou F8.</div>
          ) : (
            <RowsView
              ref={setRows}
              total={view.shown.count}
              pages={view.pages}
              v={view.v}
              k={view.k}
              lay={view.lay}
              q={view.q}
              sorteadas={view.sorteadas}
              maiorAcerto={conf?.best ?? null}
              cursor={sel.cursor}
              sel={sel.sel}
              mostrarOrd={it.ord}
              widestOrdinal={view.widestOrdinal}
              freq={view.freq}
              marcas={view.marcas}
              onPick={it.onPick}
              onFreq={onFreq}
              onKeyDown={it.onKeyDown}
              onContextMenu={it.onContextMenu}
            />
          )}
          {!view.lay.isGrid && view.wheelLen > 0 && view.freq.length > 0 && (
            <FreqStrip freq={view.freq} q={view.q} onFreq={onFreq} />
          )}
          <TableFooter
            wheelLen={view.wheelLen}
            status={footerStatus(sel.cursor, view.wheelLen, sel.sel.size, view.filtered ? view.hl.length : null)}
            flash={it.flash}
            ord={it.ord}
            onOrd={it.toggleOrd}
            mode={view.mode}
            effective={view.effective}
            onMode={view.setMode}
          />
        </div>
      </DialogWindow>
      {it.menu && (
        <TableMenu
          x={it.menu.x}
          y={it.menu.y}
          sel={ascending(sel.sel)}
          v={view.v}
          q={view.q}
          ord={it.ord}
          canRestore={isEnabled('restore', snap)}
          onExport={() => ctx.d({ type: 'exportar', sel: ascending(sel.sel) })}
          onCopySel={it.copySel}
          onCopyAll={it.copyAll}
          onSelectAll={it.doSelectAll}
          onHighlight={view.highlight}
          onOrd={it.toggleOrd}
          onRestore={() => actionById('restore')?.run(ctx)}
          onClose={it.closeMenu}
        />
      )}
      {shownSub === 'dezenas' && (
        <DrawPickerDialog
          v={view.v}
          m={view.m}
          inicial={view.draw}
          onOk={(numbers) => {
            view.setDrawText(drawTextOf(numbers));
            setSub(null);
          }}
          onCancelar={() => setSub(null)}
        />
      )}
      {shownSub === 'acertos' && conf && (
        <DrawResultDialog
          conf={conf}
          sorteadas={view.draw}
          onIrPremiados={() => {
            setSub(null);
            it.goWinners();
          }}
          onFechar={() => setSub(null)}
        />
      )}
    </>
  );
}
