// A small DevTools-protocol client for Debian's chromium, spoken over the
// pipes chromium opens with --remote-debugging-pipe (file descriptors 3 and
// 4, one JSON message per NUL-terminated chunk): no port to find or race for.
'use strict';
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// chromium on PATH, or CHROMIUM=/path/to/chromium.
function findChromium() {
  if (process.env.CHROMIUM) return fs.existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  return null;
}

class Browser {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.buffer = Buffer.alloc(0);
    this.stderr = '';
    this.closed = false;
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-8000); });
    child.on('exit', () => {
      this.closed = true;
      for (const {reject} of this.pending.values()) reject(new Error('chromium exited'));
      this.pending.clear();
    });
  }

  // Starts chromium headless in a fresh profile. Tries a few times: a loaded
  // machine can be slow to bring it up.
  static async launch({width = 915, height = 412, tries = 3} = {}) {
    const exe = findChromium();
    if (!exe) throw Object.assign(new Error('no chromium on PATH (scripts/install-deps web installs it)'), {noBrowser: true});
    let last;
    for (let attempt = 1; attempt <= tries; attempt++) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'shardhop-chromium-'));
      const flags = [
        '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
        `--window-size=${width},${height}`,
        // WebGL 2 in software, on a machine with no graphics card.
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
        // A closed network: no calls home, no updates, no sign-in.
        '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--disable-default-apps', '--disable-extensions', '--no-default-browser-check',
        '--metrics-recording-only', '--disable-features=Translate,MediaRouter,OptimizationHints',
        // Frames keep coming for a page no one looks at.
        '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
        '--disable-backgrounding-occluded-windows', '--autoplay-policy=no-user-gesture-required',
        '--mute-audio',
      ];
      // Chromium refuses to run as root with its sandbox on (CI runs as root).
      if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
      flags.push('about:blank');
      const child = spawn(exe, flags, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
      const browser = new Browser(child, profile);
      try {
        await withTimeout(browser.send('Browser.getVersion'), 20000, 'chromium did not answer');
        return browser;
      } catch (e) {
        last = new Error(`${e.message}; its last words: ${browser.stderr.trim().split('\n').slice(-5).join(' | ')}`);
        await browser.close();
      }
    }
    throw Object.assign(last, {noBrowser: true});
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    let end;
    while ((end = this.buffer.indexOf(0)) >= 0) {
      const text = this.buffer.subarray(0, end).toString('utf8');
      this.buffer = this.buffer.subarray(end + 1);
      let message;
      try {
        message = JSON.parse(text);
      } catch {
        continue;
      }
      if (message.id && this.pending.has(message.id)) {
        const {resolve, reject, method} = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of this.listeners) l(message);
      }
    }
  }

  send(method, params = {}, sessionId) {
    if (this.closed) return Promise.reject(new Error('chromium has exited'));
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // A new tab in the phone's shape, with touch, its events collected.
  async newPage({width = 915, height = 412, scale = 2} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, targetId, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: scale, mobile: true,
                                                          screenOrientation: {type: 'landscapePrimary', angle: 90}});
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    // The page has the focus, as the one tab of a phone's browser does.
    await page.send('Emulation.setFocusEmulationEnabled', {enabled: true});
    await page.send('Page.bringToFront');
    return page;
  }

  async close() {
    if (!this.closed) {
      try {
        await withTimeout(this.send('Browser.close'), 5000, 'close');
      } catch {}
      if (!this.closed) this.child.kill('SIGKILL');
    }
    await new Promise((r) => (this.closed ? r() : this.child.once('exit', r)));
    try { fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 5, retryDelay: 100}); } catch {}
  }
}

class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];   // {type, text}
    this.errors = [];    // uncaught exceptions and console errors
    this.crashed = false;
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
        this.console.push({type: m.params.type, text});
        if (m.params.type === 'error' || m.params.type === 'assert') this.errors.push(text);
      } else if (m.method === 'Runtime.exceptionThrown') {
        const d = m.params.exceptionDetails;
        this.errors.push((d.exception && d.exception.description) || d.text);
      } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
        this.errors.push(`${m.params.entry.source}: ${m.params.entry.text} ${m.params.entry.url || ''}`);
      } else if (m.method === 'Inspector.targetCrashed') {
        this.crashed = true;
      } else if (m.method === 'Debugger.paused' && this.onPaused) {
        this.onPaused(m.params);
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Stops the page's JavaScript and reads `expression` there: at its next
  // statement, or with `inCallOf` (an expression naming a function of the
  // page) as that function is next called (with `when`, the next call for
  // which that condition on its arguments holds). The page stays stopped (nothing
  // it has queued runs) until it is crashed or closed, so what it had
  // acknowledged at the read is exactly what it had acknowledged when it
  // stopped.
  async freezeAndRead(expression, {inCallOf, when, timeoutMs = 30000} = {}) {
    await this.send('Debugger.enable');
    const paused = new Promise((resolve) => { this.onPaused = resolve; });
    if (inCallOf) {
      const {result} = await this.send('Runtime.evaluate', {expression: inCallOf});
      if (!result.objectId) throw new Error(`${inCallOf} is not a function of the page`);
      await this.send('Debugger.setBreakpointOnFunctionCall', {objectId: result.objectId, condition: when});
    } else {
      await this.send('Debugger.pause');
    }
    const {callFrames} = await withTimeout(paused, timeoutMs, 'the page did not stop');
    this.onPaused = null;
    const r = await this.send('Debugger.evaluateOnCallFrame',
                              {callFrameId: callFrames[0].callFrameId, expression, returnByValue: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }

  async goto(url) {
    this.console = [];
    this.errors = [];
    await this.send('Page.navigate', {url});
  }

  // Waits until `expression` is truthy in the page; its value.
  async waitFor(expression, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(expression);
      } catch {}
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what || expression}`);
      await sleep(50);
    }
  }

  // Waits for a console line matching `pattern` (already seen ones count).
  async waitForConsole(pattern, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const line = this.console.find((c) => pattern.test(c.text));
      if (line) return line.text;
      if (Date.now() > until) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what || pattern}`);
      await sleep(50);
    }
  }

  async screenshot() {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }

  // A finger down and up at CSS pixel (x, y).
  async tap(x, y) {
    const id = this.nextFinger = (this.nextFinger || 0) + 1;
    await this.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id}]});
    // Held for a few of the page's frames: the game sees the finger down in
    // one frame and up in a later one, however slowly the page draws.
    await this.frames(3);
    await this.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }

  // Waits for `n` of the page's frame callbacks (the game runs one frame in each).
  frames(n) {
    return this.evaluate(`new Promise((done) => { let left = ${n};
      const next = () => (--left <= 0 ? done(true) : requestAnimationFrame(next)); requestAnimationFrame(next); })`);
  }
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what} (after ${ms} ms)`)), ms); }),
  ]);
}

module.exports = {Browser, Page, findChromium, sleep, withTimeout};
