import { defineConfig } from 'vitest/config';

// Page tests in headless Chromium: the page is built once into a temporary
// folder and served on 127.0.0.1 by the global set-up.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    globalSetup: ['e2e/setup.ts'],
    // a test's own waits end when their states come; this only stops a hung one
    testTimeout: 300_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    // states are waited for, never timed: a loaded machine gets all the time it needs
    expect: { poll: { timeout: 20_000 } },
  },
});
