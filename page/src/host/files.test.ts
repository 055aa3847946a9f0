import { afterEach, describe, expect, it } from 'vitest';
import { setTransport, type Args } from './bridge';
import { documentsDir, joinPath, saveFileDialog } from './files';

afterEach(() => setTransport(undefined));

function shell(answer: (cmd: string) => unknown) {
  const calls: { cmd: string; args: Args }[] = [];
  setTransport({
    invoke: async (cmd, args) => {
      calls.push({ cmd, args });
      return answer(cmd);
    },
    listen: async () => () => undefined,
  });
  return calls;
}

describe('the shell file services', () => {
  it('ask the shell with its plug-in commands and argument keys', async () => {
    const calls = shell((cmd) => (cmd === 'plugin:dialog|save' ? null : '/home/u/Documentos'));
    expect(await documentsDir()).toBe('/home/u/Documentos');
    await joinPath('/home/u/Documentos', 'V15060405A.TXT');
    expect(await saveFileDialog('/tmp/a.TXT', [{ name: 'Texto', extensions: ['txt'] }])).toBeNull();
    expect(calls).toEqual([
      { cmd: 'plugin:path|resolve_directory', args: { directory: 'Document' } },
      { cmd: 'plugin:path|join', args: { paths: ['/home/u/Documentos', 'V15060405A.TXT'] } },
      {
        cmd: 'plugin:dialog|save',
        args: { defaultPath: '/tmp/a.TXT', filters: [{ name: 'Texto', extensions: ['txt'] }] },
      },
    ]);
  });

  it('read a documents folder the system cannot name as none', async () => {
    shell(() => {
      throw 'the documents folder is unknown';
    });
    expect(await documentsDir()).toBeNull();
  });

  it('offer no folder and no dialog outside the shell', async () => {
    setTransport(null);
    expect(await documentsDir()).toBeNull();
    expect(await saveFileDialog('a.TXT', [])).toBeNull();
  });
});
