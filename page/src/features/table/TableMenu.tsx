// The rows' context menu: copying, selecting, highlighting by a number grid,
// the ordinals, exporting the chosen rows and restoring the marked wheel.
import { twoDigits } from '../../format/formats';
import { ContextMenu, Kbd, type MenuItem } from '../../ui';
import { menuHeading } from './texts';

interface Props {
  x: number;
  y: number;
  /** The selection in ascending order. */
  sel: number[];
  v: number;
  q: number | null;
  ord: boolean;
  canRestore: boolean;
  /** Absent while the export dialog does not exist. */
  onExport?: () => void;
  onCopySel(): void;
  onCopyAll(): void;
  onSelectAll(): void;
  onHighlight(d: number | null): void;
  onOrd(): void;
  onRestore(): void;
  onClose(): void;
}

function NumberGrid({ v, q, onPick }: { v: number; q: number | null; onPick(d: number | null): void }) {
  return (
    <div className="numgrid-menu">
      <div className="numgrid">
        {Array.from({ length: v }, (_, i) => (
          <button key={i} type="button" className={i + 1 === q ? 'on' : ''} onClick={() => onPick(i + 1)}>
            {twoDigits(i + 1)}
          </button>
        ))}
      </div>
      <div className="numgrid-foot">
        Ou digite a dezena
        <span className="link" onClick={() => onPick(null)}>
          Limpar destaque
        </span>
      </div>
    </div>
  );
}

export function TableMenu(p: Props) {
  const none = p.sel.length === 0;
  const pick = (d: number | null) => {
    p.onHighlight(d);
    p.onClose();
  };
  const items: MenuItem[] = [
    { label: 'Copiar seleção', icon: 'copy', key: 'Ctrl+C', off: none, onClick: p.onCopySel },
    { label: 'Copiar tudo', key: 'Ctrl+⇧C', onClick: p.onCopyAll },
    { label: 'Selecionar tudo', key: 'Ctrl+A', onClick: p.onSelectAll },
    { sep: true },
    { label: 'Destacar dezena', icon: 'search', sub: <NumberGrid v={p.v} q={p.q} onPick={pick} /> },
    { label: 'Mostrar ordinais', icon: p.ord ? 'check' : undefined, key: <Kbd>O</Kbd>, onClick: p.onOrd },
    { sep: true },
    ...(p.onExport ? [{ label: 'Exportar seleção…', icon: 'exp' as const, off: none, onClick: p.onExport }] : []),
    { label: 'Restaurar marcado', icon: 'rest', key: 'Alt+T', off: !p.canRestore, onClick: p.onRestore },
  ];
  return <ContextMenu x={p.x} y={p.y} head={menuHeading(p.sel)} items={items} onClose={p.onClose} width={248} />;
}
