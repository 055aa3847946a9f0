import { useState } from 'react';
import { writeClipboard } from '../../host';
import { useStore } from '../../store';
import { ContextMenu } from '../../ui';
import { BigNumbers } from './BigNumbers';
import { ChartPanel } from './ChartPanel';
import { CountersGrid } from './CountersGrid';
import { RESULTS_MENU_WIDTH, resultsMenu } from './resultsMenu';

/** The run's results: the big figures, the counters and the charts, with a menu of their own. */
export function ResultsColumn() {
  const ctx = useStore();
  const snap = ctx.s.snap!;
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  return (
    <div
      className="col results"
      data-menu-proprio=""
      onContextMenu={(e) => {
        e.preventDefault();
        // a right click on the open menu itself leaves it where it is
        if (e.target instanceof Element && e.target.closest('.ctx')) return;
        setMenu({ x: e.clientX, y: e.clientY });
      }}
    >
      <BigNumbers snap={snap} />
      <CountersGrid snap={snap} />
      <ChartPanel />
      {menu && (
        <ContextMenu
          x={menu.x}
          y={menu.y}
          width={RESULTS_MENU_WIDTH}
          items={resultsMenu(ctx, writeClipboard)}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
