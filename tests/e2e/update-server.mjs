// The local HTTPS update server (tools/update-server/serve.py) and minisign
// signing, for window tests of the update path.
//
//   const server = await startUpdateServer(folder);   // { origin, ca, cert, stop() }
//   const key = makeKey(dir);                         // { setting, sign(file, comment, {legacy}) }
//   const app = await startApp({ binary: process.env.ZELMOR_UPDATE_PROGRAM, args: updateArgs(server, key) });
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const serveScript = join(process.env.ZELMOR_SOURCE_DIR ?? join(here, '..', '..'), 'tools', 'update-server', 'serve.py');

// `args`: more of serve.py's options (--cors-origin, --releases-per-page, --log).
export function startUpdateServer(folder, args = []) {
  const child = spawn('python3', [serveScript, folder, '--exit-on-eof', '--lifetime', '600', ...args], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`the update server ended with ${code}`)));
    child.stdout.on('data', (d) => {
      out += d;
      const nl = out.indexOf('\n');
      if (nl < 0) return;
      const info = JSON.parse(out.slice(0, nl));
      resolve({
        ...info,
        stop() {
          child.stdin.end();
          child.kill();
        },
      });
    });
  });
}

// An unencrypted minisign key pair in `dir`.
export function makeKey(dir) {
  const pub = join(dir, 'key.pub');
  const sec = join(dir, 'key.sec');
  execFileSync('minisign', ['-G', '-W', '-p', pub, '-s', sec], { stdio: 'ignore' });
  return {
    setting: readFileSync(pub).toString('base64'),
    // Base64 of the .minisig text, as a manifest's `signature` holds it.
    sign(file, trustedComment, { legacy = false } = {}) {
      execFileSync('minisign', ['-S', ...(legacy ? ['-l'] : []), '-s', sec, '-m', file, '-x', `${file}.minisig`,
        '-t', trustedComment], { stdio: 'ignore' });
      return readFileSync(`${file}.minisig`).toString('base64');
    },
  };
}

// The test program's arguments that point its updater at the server.
export function updateArgs(server, key, prefix = '') {
  return ['--update-endpoint', `${server.origin}${prefix}/v1/update/{{target}}/{{arch}}/{{current_version}}`,
    '--update-pubkey', key.setting, '--test-ca', server.ca];
}

// The test program's arguments that make the server the page's release site.
export function releaseSiteArgs(server) {
  return ['--release-site', server.origin, '--release-site-cert', server.cert];
}
