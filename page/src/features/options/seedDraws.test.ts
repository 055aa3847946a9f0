import { describe, expect, it } from 'vitest';
import { seedDraws } from './seedDraws';

function deferred<T>() {
  let resolve!: (x: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

describe('seed draws undone by Cancel', () => {
  it('restores only after a draw stored a seed, waiting for one still on its way', async () => {
    const draws = seedDraws();
    const answer = deferred<number | undefined>();
    const drawn = draws.draw(() => answer.promise);
    const log: string[] = [];
    const undone = draws.undo(async () => {
      log.push('restore');
    });
    await Promise.resolve();
    expect(log).toEqual([]);
    answer.resolve(123456);
    expect(await drawn).toBe(123456);
    await undone;
    expect(log).toEqual(['restore']);
  });

  it('restores nothing when no draw was made or the host refused it', async () => {
    const restored: number[] = [];
    const none = seedDraws();
    await none.undo(async () => restored.push(1));
    const refused = seedDraws();
    expect(await refused.draw(async () => undefined)).toBeUndefined();
    await refused.undo(async () => restored.push(2));
    expect(restored).toEqual([]);
  });
});
