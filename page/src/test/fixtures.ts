// Snapshots and samples as the host writes them, to be varied by tests.
// host-answers.json is written by the host's own tests (the page fixture test
// in tests/lib), which fail when it is no longer what the commands answer; the
// type check below fails when the page's records no longer fit it.
import type { Sample, Snapshot, Suggestion } from '../host/types';
import answers from './host-answers.json';

const SUGGESTIONS = ['RunFull', 'Stop', 'None'] as const satisfies readonly Suggestion[];

// A record with every field of Snapshot and no field the page does not read.
type Written<W> = W &
  Omit<Snapshot, 'suggested'> & { suggested: string } & Record<Exclude<keyof W, keyof Snapshot>, never>;

function fromHost<W>(w: Written<W>): Snapshot {
  const suggested = SUGGESTIONS.find((s) => s === w.suggested);
  if (suggested === undefined) throw new Error(`the host suggests ${w.suggested}, which the page does not know`);
  return { ...w, suggested };
}

/** A fresh service: no run ever, the default parameters and options. */
const idle = fromHost(answers.snapshot_idle);
/** Right after `start` in mode "Full", before the engine's first publication. */
const started = fromHost(answers.snapshot_running);
/** After that run was joined, with a wheel of three games. */
export const finished: Snapshot = fromHost(answers.snapshot_done);
/** A samples answer: one point without a complete wheel, one with. */
export const samples: Sample[] = answers.samples;

function vary(base: Snapshot, over: Partial<Snapshot>): Snapshot {
  // a nested override replaces only the flags it names
  return { ...base, ...over, enabled: { ...base.enabled, ...over.enabled } };
}

export function snapshot(over: Partial<Snapshot> = {}): Snapshot {
  return vary(idle, over);
}

/** A run of mode "Full" in its construction phase. */
export function running(over: Partial<Snapshot> = {}): Snapshot {
  return vary(started, { phase: 'Construindo', ...over });
}
