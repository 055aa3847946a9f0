// How long a test waits for a state before it fails. A wait ends as soon as
// its state is there, so only a failing test pays for a long one, and a
// machine busy with builds can take its time.
export const patient = { timeout: 20_000 };
