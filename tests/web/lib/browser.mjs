// One browser per test, a fresh profile each time, and every wait bounded: a page that never
// gets ready fails its test instead of hanging the suite.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { launchWebKit } from './webkit.mjs';

export const browserName = process.env.PYTHAGORAS_BROWSER ?? 'chromium';

/// Whether what a document gives its console is heard from its first script on: over classic
/// WebDriver (WebKit) only from the load that goto waits for.
export const consoleHeardFromStart = browserName !== 'webkit';

// Longest wait for one step of a test: loading the page, one input, one screenshot.
export const stepTimeout = 15_000;

const executables = { chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr', webkit: '/usr/bin/WebKitWebDriver' };

export function requiredFile(variable, whatBuildsIt) {
    const file = process.env[variable];
    if (!file)
        throw new Error(`${variable} is not set: the tests are run by CTest in the web build, which sets it`);
    if (!fs.existsSync(file))
        throw new Error(`${file} (${variable}) does not exist: ${whatBuildsIt}`);
    return file;
}

export function pageFile() {
    return requiredFile('PYTHAGORAS_PAGE', 'build the page with `cmake --build --preset web`');
}

export function pageUrl() {
    return pathToFileURL(pageFile()).href;
}

/// The browser under test with its profile in the given folder; WebKitGTK takes its device
/// pixel ratio at start; the reader's minimum font size (a low-vision setting) where one is given.
export async function launchBrowser(profile, { deviceScaleFactor, minimumFontSize }) {
    const executablePath = executables[browserName];
    if (!executablePath)
        throw new Error(`PYTHAGORAS_BROWSER is ${browserName}: only ${Object.keys(executables).join(', ')} are known`);
    if (browserName === 'webkit')
        return launchWebKit(executablePath, profile, { deviceScaleFactor });
    const common = { executablePath, headless: true, timeout: 30_000, protocolTimeout: 30_000 };
    if (browserName === 'firefox') {
        const extraPrefsFirefox = minimumFontSize ? { 'font.minimum-size.ja': minimumFontSize, 'font.minimum-size.x-western': minimumFontSize } : {};
        return puppeteer.launch({ ...common, browser: 'firefox', userDataDir: profile, extraPrefsFirefox });
    }
    if (minimumFontSize) {
        fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
        fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
            JSON.stringify({ webkit: { webprefs: { minimum_font_size: minimumFontSize } } }));
    }
    return puppeteer.launch({
        ...common,
        browser: 'chrome',
        // These flags and no others: puppeteer's own (hidden scroll bars, among them) would
        // hide some of what a user sees.
        ignoreDefaultArgs: true,
        args: [
            '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
            // Chromium's sandbox cannot start as root; only then does it go.
            ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
            '--remote-debugging-port=0', 'about:blank',
        ],
    });
}

/// A browser with one page, and every console error or warning and every uncaught error of
/// that page, in the order they came.
export class Session {
    static async open({ width = 847, height = 630, deviceScaleFactor = 1, hasTouch = false, minimumFontSize } = {}) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), `pythagoras-${browserName}-`));
        let browser;
        try {
            browser = await launchBrowser(profile, { deviceScaleFactor, minimumFontSize });
            const page = await browser.newPage();
            page.setDefaultTimeout(stepTimeout);
            page.setDefaultNavigationTimeout(stepTimeout);
            await page.setViewport({ width, height, deviceScaleFactor, hasTouch });
            return new Session(browser, page, profile);
        } catch (error) {
            await browser?.close();
            fs.rmSync(profile, { recursive: true, force: true });
            throw error;
        }
    }

    constructor(browser, page, profile) {
        this.browser = browser;
        this.page = page;
        this.problems = [];
        this.logs = [];
        /// Folders removed when the session closes.
        this.temporary = [profile];
        page.on('console', (message) => {
            const type = message.type();
            if (type === 'error' || type === 'warn' || type === 'warning')
                this.problems.push(`console ${type}: ${message.text()}`);
            else
                this.logs.push({ type, text: message.text() });
        });
        page.on('pageerror', (error) => this.problems.push(`page error: ${error.message ?? error}`));
    }

    async close() {
        try {
            await withTimeout(this.browser.close(), 'closing the browser');
        } catch (error) {
            this.browser.process()?.kill('SIGKILL');
            throw error;
        } finally {
            // A browser's helper processes may still write their caches into the profile for
            // a moment after the browser has closed (WebKitGTK's shader cache).
            for (const dir of this.temporary)
                fs.rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
        }
    }

    /// Every problem matches one of the patterns, and every pattern matches a problem.
    assertProblems(expected = []) {
        const unexpected = this.problems.filter((problem) => !expected.some((pattern) => pattern.test(problem)));
        const missing = expected.filter((pattern) => !this.problems.some((problem) => pattern.test(problem)));
        if (unexpected.length || missing.length)
            throw new Error(`console of the page:\n  unexpected: ${JSON.stringify(unexpected)}\n  missing: ${missing.join(', ')}\n  all: ${JSON.stringify(this.problems)}`);
    }
}

/// Runs body with a fresh session, then checks the console and closes the browser whatever happened.
export async function withSession(options, body) {
    const session = await Session.open(options);
    try {
        try {
            await body(session);
        } catch (error) {
            // What the page said may tell why.
            if (session.problems.length && error instanceof Error)
                error.message += `\nconsole of the page: ${JSON.stringify(session.problems)}`;
            throw error;
        }
        session.assertProblems(options.expectedProblems);
    } finally {
        await session.close();
    }
}

/// Opens the page in the session's page and waits for its first figure.
export async function openPage(session, url = pageUrl()) {
    await session.page.goto(url, { waitUntil: 'load' });
    await waitForReady(session.page);
}

/// A host page of the test's own, from a file, holding the page in an iframe styled so, and
/// sandboxed so where `sandbox` is given; the page's frame is returned as soon as it exists,
/// ready or not.
export async function openInFrame(session, frameStyle, { sandbox } = {}) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pythagoras-host-'));
    session.temporary.push(dir);
    const host = path.join(dir, 'host.html');
    fs.writeFileSync(host, `<!doctype html><meta charset="utf-8"><title>host</title>
<style>html, body { margin: 0; overflow: hidden } iframe { position: absolute; border: 0; ${frameStyle} }</style>
<iframe src="${pageUrl()}"${sandbox === undefined ? '' : ` sandbox="${sandbox}"`}></iframe>`);
    await session.page.goto(pathToFileURL(host).href, { waitUntil: 'load' });
    const content = session.page.frames().find((frame) => frame !== session.page.mainFrame());
    if (!content)
        throw new Error('the host page has no frame');
    return content;
}

export async function waitForReady(frame) {
    await frame.waitForSelector('html[data-ready]', { timeout: stepTimeout });
    await settle(frame);
}

/// Two animation frames: what the handlers drew is on the screen after them.
export async function settle(frame) {
    await withTimeout(frame.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve)))), 'two animation frames');
}

export async function withTimeout(promise, what, milliseconds = stepTimeout) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what}: no answer in ${milliseconds} ms`)), milliseconds);
    });
    try {
        return await Promise.race([promise, timeout]);
    } finally {
        clearTimeout(timer);
    }
}

/// Polls a condition of the test's own (not of the page) until it holds.
export async function waitUntil(condition, what, milliseconds = stepTimeout) {
    const deadline = Date.now() + milliseconds;
    while (!condition()) {
        if (Date.now() > deadline)
            throw new Error(`waited ${milliseconds} ms for ${what()}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}
