import { useStore } from '../../store';
import { DataPanel } from './DataPanel';
import { MainHead } from './MainHead';
import { ResultsColumn } from './ResultsColumn';
import { SystemPanel } from './SystemPanel';
import { useWorkTiming } from './useWorkTiming';

/** The run view between the sidebar and the status bar; empty until the first snapshot. */
export function MainArea() {
  const { s } = useStore();
  const snap = s.snap;
  useWorkTiming();
  if (!snap) return <main className="main" />;
  return (
    <main className="main">
      <MainHead snap={snap} />
      <div className="main-grid">
        <div className="col">
          <DataPanel params={snap.params} preview={snap.preview} options={snap.options} markedLen={snap.marked_len} />
          <SystemPanel running={snap.running} />
        </div>
        <ResultsColumn />
      </div>
    </main>
  );
}
