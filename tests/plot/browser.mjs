// A headless chromium driven through the DevTools protocol on a pipe (no port, no network):
// open a page, evaluate JavaScript in it, collect its errors and requests, take screenshots.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function find_chromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0)
      return r.stdout.trim();
  }
  return null;
}

export class browser {
  static async start(executable) {
    const profile = mkdtempSync(join(tmpdir(), 'q7-chromium-'));
    const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
      '--remote-debugging-pipe', '--window-size=1000,1400', 'about:blank'];
    if (process.getuid && process.getuid() === 0)
      flags.unshift('--no-sandbox'); // chromium refuses to run its sandbox as root
    const child = spawn(executable, flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const b = new browser(child, profile);
    const { targetInfos } = await b.send('Target.getTargets');
    const page = targetInfos.find(t => t.type === 'page');
    const { sessionId } = await b.send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
    b.session = sessionId;
    for (const domain of ['Runtime', 'Log', 'Network', 'Page'])
      await b.send(`${domain}.enable`, {}, sessionId);
    await b.send('Emulation.setDeviceMetricsOverride',
      { width: 1000, height: 1400, deviceScaleFactor: 1, mobile: false }, sessionId);
    return b;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.next_id = 1;
    this.waiting = new Map();
    this.errors = [];   // JavaScript exceptions and console errors of the page
    this.requests = []; // URLs the page asked for
    this.stderr = '';
    let pending = '';
    child.stderr.on('data', d => (this.stderr += d));
    child.stdio[4].on('data', data => {
      pending += data.toString('utf8');
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(pending.slice(0, end)));
        pending = pending.slice(end + 1);
      }
    });
    this.exited = new Promise(resolve => child.on('exit', resolve));
    this.exited.then(() => {
      for (const { reject } of this.waiting.values())
        reject(new Error(`chromium ended: ${this.stderr.trim().split('\n').slice(-3).join(' | ')}`));
    });
  }

  receive(m) {
    if (m.id !== undefined) {
      const w = this.waiting.get(m.id);
      this.waiting.delete(m.id);
      if (m.error)
        w.reject(new Error(`${w.method}: ${m.error.message}`));
      else
        w.resolve(m.result);
      return;
    }
    const p = m.params;
    if (m.method === 'Runtime.exceptionThrown')
      this.errors.push(`exception: ${p.exceptionDetails.exception?.description ?? p.exceptionDetails.text}`);
    else if (m.method === 'Runtime.consoleAPICalled' && (p.type === 'error' || p.type === 'warning'))
      this.errors.push(`console.${p.type}: ${p.args.map(a => a.value ?? a.description).join(' ')}`);
    else if (m.method === 'Log.entryAdded' && p.entry.level === 'error')
      this.errors.push(`log: ${p.entry.text} ${p.entry.url ?? ''}`);
    else if (m.method === 'Network.requestWillBeSent')
      this.requests.push(p.request.url);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next_id++;
    const message = { id, method, params };
    if (sessionId)
      message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  async open(url) {
    this.errors = [];
    this.requests = [];
    await this.send('Page.navigate', { url }, this.session);
  }

  /// The value of a JavaScript expression in the page.
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true },
                              this.session);
    if (r.exceptionDetails)
      throw new Error(`in the page: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  /// Waits until the expression is true in the page; false when seconds passed first.
  async wait_for(expression, seconds) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await this.evaluate(`Boolean(${expression})`).catch(() => false))
        return true;
      await new Promise(r => setTimeout(r, 100));
    }
    return false;
  }

  /// A PNG of the whole page, or of the part clip ({ x, y, width, height } in px).
  async screenshot(clip = undefined) {
    const params = { format: 'png', captureBeyondViewport: true };
    if (clip)
      params.clip = { ...clip, scale: 1 };
    const { data } = await this.send('Page.captureScreenshot', params, this.session);
    return Buffer.from(data, 'base64');
  }

  async close() {
    await this.send('Browser.close').catch(() => {});
    const killer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(killer);
    rmSync(this.profile, { recursive: true, force: true });
  }
}
