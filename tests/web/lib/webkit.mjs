// WebKitGTK's MiniBrowser driven over classic W3C WebDriver (WebKitWebDriver), on an X server
// of its own, behind the part of puppeteer's Page API that the tests use. Plain HTTP: each
// step is a few requests to the driver, run one step at a time, since the frame that a step
// switches to holds for the commands after it.
//
// Classic WebDriver has no console events: a hook in each document the tests touch keeps what
// the console is given and each uncaught error, and the session collects them between commands.
// What a document says before the hook is in place (before the load that goto waits for) is
// not seen. Touch is left out: WebKitGTK hands touch actions to the page as mouse events.

import { spawn } from 'node:child_process';
import { EventEmitter } from 'node:events';
import net from 'node:net';
import { startXServer } from './xserver.mjs';

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
// How often the console is collected while a test waits without sending commands.
const collectEvery = 100;

// Runs in the page: installs the hook once, and hands over what it kept since the last call.
const collectScript = `
if (!window.__consoleKept) {
  const kept = window.__consoleKept = [];
  for (const type of ['log', 'info', 'debug', 'warn', 'error']) {
    const original = console[type];
    console[type] = function (...args) {
      kept.push({ type, text: args.map(String).join(' ') });
      return original.apply(this, args);
    };
  }
  addEventListener('error', (event) => kept.push({ error: event.message }));
  addEventListener('unhandledrejection', (event) => kept.push({ error: String(event.reason) }));
}
return window.__consoleKept.splice(0);`;

// WebDriver's code points for the named keys that the tests press; any other key is its character.
const keys = { Tab: '\uE004' };
const buttons = { left: 0, middle: 1, right: 2 };

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

class Driver {
    constructor(port) {
        this.base = `http://127.0.0.1:${port}`;
    }

    /// Every call has an end: a browser that never answers fails the step that asked it.
    async send(method, path, body, milliseconds = 60_000) {
        const response = await fetch(this.base + path, {
            method,
            headers: body ? { 'Content-Type': 'application/json' } : {},
            body: body && JSON.stringify(body),
            signal: AbortSignal.timeout(milliseconds),
        });
        const { value } = await response.json();
        if (!response.ok)
            throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
        return value;
    }
}

/// The part of puppeteer's Frame that the tests use, for the top-level document or an iframe
/// of it (the index-th).
class Frame {
    constructor(page, index) {
        this.page = page;
        this.index = index;
    }

    async evaluate(fn, ...args) {
        return this.page.step(this, (session) => this.page.driver.send('POST', `${session}/execute/sync`,
            { script: `return (${fn}).apply(null, arguments);`, args }));
    }

    async waitForFunction(fn, { timeout = this.page.timeout, polling = 50 } = {}, ...args) {
        const deadline = Date.now() + timeout;
        for (;;) {
            const value = await this.evaluate(fn, ...args);
            if (value)
                return value;
            if (Date.now() > deadline)
                throw new Error(`waited ${timeout} ms for ${fn}`);
            await sleep(typeof polling === 'number' ? polling : 50);
        }
    }

    waitForSelector(selector, options) {
        return this.waitForFunction((s) => document.querySelector(s) !== null, options, selector);
    }
}

class Mouse {
    constructor(page) {
        this.page = page;
    }

    move(x, y) {
        return this.page.act('mouse', 'mouse', [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 }]);
    }

    down({ button = 'left' } = {}) {
        return this.page.act('mouse', 'mouse', [{ type: 'pointerDown', button: buttons[button] }]);
    }

    up({ button = 'left' } = {}) {
        return this.page.act('mouse', 'mouse', [{ type: 'pointerUp', button: buttons[button] }]);
    }
}

class Keyboard {
    constructor(page) {
        this.page = page;
    }

    press(key) {
        const value = keys[key] ?? key;
        return this.page.step(null, (session) => this.page.driver.send('POST', `${session}/actions`, {
            actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }],
        }));
    }
}

/// The part of puppeteer's Page that the tests use, over one WebDriver session.
class Page extends EventEmitter {
    constructor(driver, session, deviceScaleFactor) {
        super();
        this.driver = driver;
        this.session = session;
        this.deviceScaleFactor = deviceScaleFactor;
        this.timeout = 30_000;
        this.main = new Frame(this, -1);
        this.children = [];
        this.context = this.main;
        this.queue = Promise.resolve();
        this.mouse = new Mouse(this);
        this.keyboard = new Keyboard(this);
        // A collection that fails (a frame that went away) is the next one's to repeat; what a
        // test asks fails on its own.
        this.collector = setInterval(() => this.collect().catch(() => {}), collectEvery);
    }

    setDefaultTimeout(milliseconds) {
        this.timeout = milliseconds;
    }

    setDefaultNavigationTimeout() {}

    /// Runs command(session) after every step begun before it, with the frame (if one is given)
    /// as the driver's current browsing context.
    step(frame, command) {
        const result = this.queue.then(async () => {
            if (frame && this.context !== frame) {
                await this.driver.send('POST', `${this.session}/frame`, { id: null });
                this.context = this.main;
                if (frame !== this.main) {
                    const frames = await this.driver.send('POST', `${this.session}/elements`, { using: 'css selector', value: 'iframe' });
                    await this.driver.send('POST', `${this.session}/frame`, { id: frames[frame.index] });
                    this.context = frame;
                }
            }
            return command(this.session);
        });
        // The next step waits for this one, failed or not; its caller gets its failure.
        this.queue = result.catch(() => {});
        return result;
    }

    /// Hands what each document's console was given since the last time to the listeners.
    async collect() {
        for (const frame of [this.main, ...this.children]) {
            const kept = await this.step(frame, (session) => this.driver.send('POST', `${session}/execute/sync`, { script: collectScript, args: [] }));
            for (const entry of kept) {
                if (entry.error !== undefined)
                    this.emit('pageerror', new Error(entry.error));
                else
                    this.emit('console', { type: () => entry.type, text: () => entry.text });
            }
        }
    }

    async goto(url) {
        // What the document going away said last; one that cannot answer has nothing to say.
        await this.collect().catch(() => {});
        await this.step(null, async (session) => {
            this.children = [];
            this.context = this.main;
            await this.driver.send('POST', `${session}/frame`, { id: null });
            await this.driver.send('POST', `${session}/url`, { url });
        });
        const count = await this.main.evaluate(() => document.querySelectorAll('iframe').length);
        this.children = Array.from({ length: count }, (_, i) => new Frame(this, i));
        await this.collect();
    }

    mainFrame() {
        return this.main;
    }

    /// The top-level document and each iframe that it held at its load, in document order.
    frames() {
        return [this.main, ...this.children];
    }

    evaluate(fn, ...args) {
        return this.main.evaluate(fn, ...args);
    }

    waitForFunction(fn, options, ...args) {
        return this.main.waitForFunction(fn, options, ...args);
    }

    waitForSelector(selector, options) {
        return this.main.waitForSelector(selector, options);
    }

    title() {
        return this.step(this.main, (session) => this.driver.send('GET', `${session}/title`));
    }

    async click(selector) {
        await this.step(this.main, async (session) => {
            const element = await this.driver.send('POST', `${session}/element`, { using: 'css selector', value: selector });
            await this.driver.send('POST', `${session}/element/${element[elementKey]}/click`, {});
        });
    }

    act(id, pointerType, actions) {
        // Places are in the top-level viewport: the pointer is sent from the top-level document.
        return this.step(this.main, (session) => this.driver.send('POST', `${session}/actions`,
            { actions: [{ type: 'pointer', id, parameters: { pointerType }, actions }] }));
    }

    async screenshot() {
        const base64 = await this.step(this.main, (session) => this.driver.send('GET', `${session}/screenshot`));
        return Buffer.from(base64, 'base64');
    }

    /// The viewport at the size given: the window is made larger by what its toolbar takes.
    async setViewport({ width, height, deviceScaleFactor = 1 }) {
        if (deviceScaleFactor !== this.deviceScaleFactor)
            throw new Error(`WebKitGTK's device pixel ratio is set at start (GDK_SCALE=${this.deviceScaleFactor}), not ${deviceScaleFactor}`);
        const inner = () => this.main.evaluate(() => [innerWidth, innerHeight]);
        let [innerWidth, innerHeight] = await inner();
        for (let attempt = 0; attempt < 3 && (innerWidth !== width || innerHeight !== height); ++attempt) {
            await this.step(null, async (session) => {
                const rect = await this.driver.send('GET', `${session}/window/rect`);
                await this.driver.send('POST', `${session}/window/rect`,
                    { width: rect.width + width - innerWidth, height: rect.height + height - innerHeight });
            });
            const deadline = Date.now() + 2000;
            do {
                await sleep(20);
                [innerWidth, innerHeight] = await inner();
            } while ((innerWidth !== width || innerHeight !== height) && Date.now() < deadline);
        }
        if (innerWidth !== width || innerHeight !== height)
            throw new Error(`the viewport is ${innerWidth} x ${innerHeight}, not ${width} x ${height}`);
    }

    async close() {
        clearInterval(this.collector);
        await this.step(null, (session) => this.driver.send('DELETE', session));
    }
}

/// MiniBrowser under its driver (the executable given) on an X server of its own, with the
/// profile folder as its home; a device pixel ratio other than 1 comes from GTK's scale
/// (GDK_SCALE), set for its life.
export async function launchWebKit(driverExecutable, profile, { deviceScaleFactor = 1 } = {}) {
    if (!Number.isInteger(deviceScaleFactor))
        throw new Error(`GDK_SCALE takes whole ratios only, not ${deviceScaleFactor}`);
    // On a loaded machine MiniBrowser now and then never comes up for its driver: a session
    // that is not there in half a minute is started again, twice at most.
    for (let attempt = 1; ; ++attempt) {
        try {
            return await launchOnce(driverExecutable, profile, deviceScaleFactor);
        } catch (error) {
            if (attempt === 3 || error.name !== 'TimeoutError')
                throw error;
        }
    }
}

async function launchOnce(driverExecutable, profile, deviceScaleFactor) {
    const { server, display } = await startXServer();
    let driverProcess;
    try {
        const port = await freePort();
        driverProcess = spawn(driverExecutable, [`--port=${port}`], {
            stdio: 'ignore',
            env: {
                ...process.env, DISPLAY: display, GDK_SCALE: String(deviceScaleFactor), NO_AT_BRIDGE: '1',
                HOME: profile, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile, XDG_DATA_HOME: profile,
            },
        });
        const driver = new Driver(port);
        // A driver that could not have the port ends at once: another one may answer there.
        const deadline = Date.now() + 10_000;
        let status;
        while (!status?.ready) {
            if (driverProcess.exitCode !== null)
                throw new Error(`WebKitWebDriver ended with ${driverProcess.exitCode}, port ${port}`);
            if (Date.now() > deadline)
                throw new Error(`WebKitWebDriver was not ready on port ${port}: ${status ? JSON.stringify(status) : 'no answer'}`);
            await sleep(50);
            status = await driver.send('GET', '/status').catch(() => undefined);
        }
        const { sessionId } = await driver.send('POST', '/session', {
            capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } },
        }, 30_000);
        const page = new Page(driver, `/session/${sessionId}`, deviceScaleFactor);
        return {
            newPage: async () => page,
            process: () => driverProcess,
            close: async () => {
                try {
                    await page.close();
                } finally {
                    driverProcess.kill();
                    server.kill();
                }
            },
        };
    } catch (error) {
        driverProcess?.kill();
        server.kill();
        throw error;
    }
}
