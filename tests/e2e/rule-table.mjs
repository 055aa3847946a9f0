// A window test's table of a rule run's wheel: the run of the parameters `p`
// with the options in force, then Tab, until the table of the page's own
// snapshot of that wheel has drawn its first row. A table opened on the
// snapshot of the wheel before would lay out the old wheel's columns while
// the host answers for the new one.
import { Key } from 'selenium-webdriver';
import { PATIENCE_MS, pageHelpers } from './harness.mjs';

/** Resolves to the wheel's length. */
export async function openRuleTable(app, p) {
  const { text, waitFor, waitUntil, press } = pageHelpers(() => app.driver);
  await app.invoke('set_params', { p });
  await app.invoke('start', { mode: 'Rule' });
  await app.driver.wait(async () => {
    const s = await app.invoke('snapshot');
    return !s.running && s.wheel_len > 0;
  }, PATIENCE_MS * 4, 'the rule run did not end');
  const len = (await app.invoke('snapshot')).wheel_len;
  await waitFor('.sb-item[data-action=table]:not(.off)');
  await press(Key.TAB);
  await waitFor(`[role=dialog][aria-label="Fechamento C(${p.v},${p.k},${p.t},${p.m})"]`);
  const games = `${len.toLocaleString('pt-BR')} jogos`;
  await waitUntil(async () => (await text('.tbl-footer .count')) === games, `the table does not show the wheel of ${games}`);
  await waitFor('.trow[data-row="1"]');
  return len;
}
