// Debian's Chromium, headless, driven over the DevTools protocol on a pipe (fd 3 to it, fd 4
// from it, messages ending in NUL): nothing to install and no port to find.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { StringDecoder } from 'node:string_decoder';

export const CHROMIUM = process.env.KR_CHROMIUM || '/usr/bin/chromium';

// `cpus`: the processors Chromium may run on (taskset's list), all when not given.
export async function launch({ extraArgs = [], cpus } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'kr-web-profile-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
    '--remote-debugging-pipe',
    ...extraArgs,
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const command = cpus === undefined ? [CHROMIUM] : ['taskset', '-c', cpus, CHROMIUM];
  const child = spawn(command[0], [...command.slice(1), ...args, 'about:blank'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
  });
  const browser = new Browser(child, profile);
  await browser.send('Target.setDiscoverTargets', { discover: true });
  return browser;
}

export class Browser {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.lastId = 0;
    this.replies = new Map();
    this.listeners = [];
    this.log = '';
    child.stderr.on('data', (data) => {
      this.log = (this.log + data).slice(-20000);
    });
    this.exited = new Promise((resolve) => child.once('exit', resolve));
    this.exited.then(() => {
      for (const { reject } of this.replies.values())
        reject(new Error(`Chromium ended; its last words:\n${this.log}`));
      this.replies.clear();
    });
    const decoder = new StringDecoder('utf8');
    let buffer = '';
    child.stdio[4].on('data', (chunk) => {
      buffer += decoder.write(chunk);
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const reply = this.replies.get(message.id);
      this.replies.delete(message.id);
      if (message.error) reply.reject(new Error(`${reply.method}: ${message.error.message}`));
      else reply.resolve(message.result);
      return;
    }
    for (const listener of this.listeners)
      if (listener.method === message.method && listener.sessionId === message.sessionId)
        listener.callback(message.params);
  }

  send(method, params = {}, sessionId = undefined) {
    this.lastId += 1;
    const id = this.lastId;
    return new Promise((resolve, reject) => {
      this.replies.set(id, { resolve, reject, method });
      this.child.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    });
  }

  on(method, callback, sessionId = undefined) {
    const listener = { method, callback, sessionId };
    this.listeners.push(listener);
    return () => {
      this.listeners = this.listeners.filter((l) => l !== listener);
    };
  }

  // The first event `method` for which `test` holds, within `timeout` ms.
  waitFor(method, test = () => true, sessionId = undefined, timeout = 10000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        off();
        reject(new Error(`no ${method} within ${timeout} ms`));
      }, timeout);
      const off = this.on(
        method,
        (params) => {
          if (!test(params)) return;
          clearTimeout(timer);
          off();
          resolve(params);
        },
        sessionId,
      );
    });
  }

  async newPage({ width = 1280, height = 800 } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.setViewport(width, height);
    return page;
  }

  async close() {
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    try {
      await Promise.race([this.send('Browser.close'), this.exited]);
    } catch {
      // Already gone.
    }
    await this.exited;
    clearTimeout(timer);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    browser.on('Runtime.exceptionThrown', (params) => this.errors.push(params.exceptionDetails), sessionId);
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  on(method, callback) {
    return this.browser.on(method, callback, this.sessionId);
  }

  waitFor(method, test, timeout) {
    return this.browser.waitFor(method, test, this.sessionId, timeout);
  }

  // From now on, `workers` holds the DevTools session of each worker the page starts (and
  // of those it has), in order.
  async watchWorkers() {
    this.workers = [];
    this.on('Target.attachedToTarget', ({ sessionId, targetInfo }) => {
      if (targetInfo.type === 'worker') this.workers.push(sessionId);
    });
    await this.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: false, flatten: true });
  }

  // Stops the page's newest worker in the debugger before whatever it does next, for good.
  async pauseNewestWorker() {
    const worker = this.workers.at(-1);
    await this.browser.send('Debugger.enable', {}, worker);
    await this.browser.send('Debugger.pause', {}, worker);
  }

  setViewport(width, height) {
    return this.send('Emulation.setDeviceMetricsOverride', {
      width,
      height,
      deviceScaleFactor: 1,
      mobile: false,
    });
  }

  async goto(url) {
    const loaded = this.waitFor('Page.loadEventFired', () => true, 20000);
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.waitFor('Page.loadEventFired', () => true, 20000);
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // The value of `fn(...args)` in the page, awaited; `fn` is a function or its source.
  async evaluate(fn, ...args) {
    const expression = `(${fn})(...${JSON.stringify(args)})`;
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression,
      awaitPromise: true,
      returnByValue: true,
      userGesture: true,
    });
    if (exceptionDetails) {
      const description = exceptionDetails.exception?.description ?? exceptionDetails.text;
      throw new Error(`in the page: ${description}`);
    }
    return result.value;
  }

  // Waits until `fn(...args)` is true in the page.
  async until(fn, { timeout = 10000, args = [] } = {}) {
    const started = Date.now();
    for (;;) {
      if (await this.evaluate(fn, ...args)) return;
      if (Date.now() - started > timeout) throw new Error(`not so within ${timeout} ms: ${fn}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // A real key press, as the keyboard makes it: down (with its text), up.
  async press(key, { text, code, keyCode, modifiers = 0, commands } = {}) {
    const base = { key, code, windowsVirtualKeyCode: keyCode, modifiers };
    await this.send('Input.dispatchKeyEvent', {
      ...base,
      type: text ? 'keyDown' : 'rawKeyDown',
      text,
      unmodifiedText: text,
      commands,
    });
    await this.send('Input.dispatchKeyEvent', { ...base, type: 'keyUp' });
  }

  // Types `text` one key at a time.
  async type(text) {
    for (const character of text) {
      const upper = character.toUpperCase();
      const letter = /^[A-Z]$/.test(upper);
      await this.press(character, {
        text: character,
        code: letter ? `Key${upper}` : undefined,
        keyCode: letter ? upper.charCodeAt(0) : undefined,
      });
    }
  }
}
