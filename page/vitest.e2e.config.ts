import { defineConfig } from 'vitest/config';

// Page tests in headless Chromium: the page is built once into a temporary
// folder and served on 127.0.0.1 by the global set-up.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    globalSetup: ['e2e/setup.ts'],
    testTimeout: 30_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
