// "Nova semente" stores the new seed on the host at once; a cancelled dialog
// must put the opening options back, also when the draw was still on its way.

export interface SeedDraws {
  /** Asks for a new seed; resolves with it, or undefined when the host refused. */
  draw(ask: () => Promise<number | undefined>): Promise<number | undefined>;
  /** On cancel: once the last draw has settled, restores when any draw stored a seed. */
  undo(restore: () => Promise<unknown>): Promise<void>;
}

export function seedDraws(): SeedDraws {
  let stored = false;
  let last: Promise<unknown> = Promise.resolve();
  return {
    async draw(ask) {
      const asked = ask();
      last = asked.catch(() => undefined);
      const seed = await asked;
      if (seed !== undefined) stored = true;
      return seed;
    },
    async undo(restore) {
      await last;
      if (stored) await restore();
    },
  };
}
