import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The host embeds dist/ as it is: one page, one script, one stylesheet and the
// font files, so nothing is inlined or split.
export default defineConfig({
  plugins: [react()],
  server: { port: 1420, strictPort: true },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    environment: 'node',
    // component tests render in jsdom, which a machine busy with builds slows well past the default
    testTimeout: 120_000,
    // Vitest gives a new worker a minute to start; on a loaded machine seven
    // starting at once took longer, so fewer start side by side.
    maxWorkers: '50%',
    setupFiles: ['src/test/setup.ts'],
  },
});
