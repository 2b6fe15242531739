// Where the tests find what they test: the page's folder and kr-analyze, from the worktree
// unless the environment names others.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const SITE = process.env.KR_WEB_SITE || path.join(ROOT, 'build-web');
export const KR_ANALYZE = process.env.KR_ANALYZE || path.join(ROOT, 'build/cli/kr-analyze');
// Screenshots and other things the tests leave for people to look at.
export const OUTPUT = process.env.KR_WEB_OUTPUT || path.join(ROOT, 'build-wasm/test-output');
