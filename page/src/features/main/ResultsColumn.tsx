import { useStore } from '../../store';
import { BigNumbers } from './BigNumbers';
import { ChartPanel } from './ChartPanel';
import { CountersGrid } from './CountersGrid';

/** The run's results: the big figures, the counters and the charts. */
export function ResultsColumn() {
  const { s } = useStore();
  const snap = s.snap!;
  return (
    <div className="col results" data-menu-proprio="">
      <BigNumbers snap={snap} />
      <CountersGrid snap={snap} />
      <ChartPanel />
    </div>
  );
}
