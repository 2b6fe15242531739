// The page's folder served as the README says: python3 -m http.server, on a free port of
// the loopback address.
import { spawn } from 'node:child_process';

export function serve(directory) {
  const child = spawn(
    'python3',
    ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', directory, '0'],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return new Promise((resolve, reject) => {
    let output = '';
    child.stdout.on('data', (data) => {
      output += data;
      const port = /port (\d+)/.exec(output)?.[1];
      if (!port) return;
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => {
          child.kill();
          return exited;
        },
      });
    });
    child.stderr.resume();
    exited.then((code) => reject(new Error(`http.server ended (${code}): ${output}`)));
  });
}
