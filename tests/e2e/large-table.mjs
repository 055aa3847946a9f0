// The benches' table of a large wheel in the real program: a rule run of 15
// of 25 numbers whose reduction is cut at one second (60,000 to 94,000 games,
// by the machine's speed), then Tab, until the first row is drawn.
import { By, Key, until } from 'selenium-webdriver';

/** Opens the table on that wheel; resolves to the wheel's length. */
export async function openLargeTable(app) {
  const { driver } = app;
  await driver.wait(async () => (await app.invoke('plugin:window|is_visible')) === true, 30000);
  await app.invoke('set_options', { o: { auto_stop: true, time_limit_secs: 1, warn_clear: false, seed: 59087 } });
  return openTableOf(app, { v: 25, k: 15, t: 14, m: 15 });
}

/** A rule run of the parameters `p` with the options in force, then Tab, until the first row is drawn; resolves to the wheel's length. */
export async function openTableOf(app, p) {
  const { driver } = app;
  await app.invoke('set_params', { p });
  await app.invoke('start', { mode: 'Rule' });
  await driver.wait(async () => {
    const s = await app.invoke('snapshot');
    return !s.running && s.wheel_len > 0;
  }, 120_000);
  const len = (await app.invoke('snapshot')).wheel_len;
  await driver.wait(until.elementLocated(By.css('.sb-item[data-action=table]:not(.off)')), 30000);
  await driver.actions().sendKeys(Key.TAB).perform();
  await driver.wait(until.elementLocated(By.css('.trow[data-row="1"]')), 10_000);
  await driver.sleep(500);
  return len;
}
