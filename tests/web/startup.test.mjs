// How the page starts where classes meet it: in a browser that cannot run it, where it says so
// in words a pupil can hand to a teacher; embedded in a learning platform's course page, where
// it takes neither the focus nor the scroll position from the host; in a browser that offers
// to translate pages, which it asks not to.

import assert from 'node:assert/strict';
import test from 'node:test';
import { browserName, openInFrame, openPage, pageFile, pageUrl, settle, stepTimeout, withSession } from './lib/browser.mjs';
import { PNG } from 'pngjs';
import { servePage } from './lib/server.mjs';

const testTimeout = 120_000;
const seeTeacher = 'この画面を先生に見せてください。';

/// Whether the message that the figure cannot be shown stands on the screen: its red border,
/// at its place below the check boxes, in the screenshot.
/// Taken without running a script in the page, which may run none.
async function messageShown(page) {
    const png = PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' })));
    const i = 4 * (185 * png.width + 9);
    return [png.data[i], png.data[i + 1], png.data[i + 2]].join() === '204,0,0';
}

// Each way the program may fail to start, with what the page says then.
const failures = [
    {
        name: 'a browser without WebAssembly',
        prepare: (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }),
        words: /WebAssembly を使えない/,
        problems: [/^console error: pythagoras: the page could not start: Error: WebAssembly/],
    },
    {
        name: 'a program that fails as it starts',
        prepare: (page) => page.evaluateOnNewDocument(() => {
            Object.defineProperty(window, 'createPythagoras', {
                get: () => () => Promise.reject(new Error('out of memory')),
                set: () => {},
            });
        }),
        words: /始められなかった.*out of memory/,
        problems: [/^console error: pythagoras: the page could not start: Error: out of memory/],
    },
];

for (const { name, prepare, words, problems } of failures) {
    test(`in ${name} the page says that it cannot show the figure`, {
        timeout: testTimeout, skip: browserName === 'webkit' && 'classic WebDriver runs no script before the page\'s own',
    }, async () => {
        await withSession({ expectedProblems: problems }, async (session) => {
            const { page } = session;
            await prepare(page);
            await page.goto(pageUrl(), { waitUntil: 'load' });
            await page.waitForFunction(() => document.documentElement.classList.contains('failed'), { timeout: stepTimeout });
            const text = await page.$eval('#startMessage', (element) => element.textContent);
            assert.match(text, words);
            assert.ok(text.endsWith(seeTeacher), text);
            assert.ok(await messageShown(page), 'the message is not on the screen');
        });
    });
}

test('where no script runs, the page says that it cannot show the figure', { timeout: testTimeout }, async () => {
    await withSession({}, async (session) => {
        // A frame sandboxed without scripts, as a learning platform may embed the page.
        await openInFrame(session, 'left: 0; top: 0; width: 847px; height: 630px', { sandbox: '' });
        await settle(session.page);
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.ok(await messageShown(session.page), 'a sandboxed frame shows no message');
    });
});

test('once the program has started, no message stands on the page', { timeout: testTimeout }, async () => {
    await withSession({}, async (session) => {
        await openPage(session);
        assert.equal(await session.page.evaluate(() => getComputedStyle(document.getElementById('startMessage')).display), 'none');
        assert.ok(!(await messageShown(session.page)));
    });
});

// A course page of a learning platform, from another origin than the page, with the page far
// below its text: a pupil's first key (space, meant to scroll) must reach the course page.
test('embedded below a course page\'s text, the page takes neither the focus nor the scroll', {
    timeout: testTimeout, skip: browserName === 'webkit' && 'WebKitGTK\'s WebDriver gives a frame the focus as it switches into it',
}, async () => {
    const figure = await servePage(pageFile());
    const course = await servePage(pageFile(), {
        '/course.html': `<!doctype html><meta charset="utf-8"><title>course</title><link rel="icon" href="data:,">
<div style="height: 1500px">Lesson text</div>
<iframe src="${figure.url}" style="width: 847px; height: 630px; border: 0"></iframe>`,
    });
    try {
        await withSession({ width: 1024, height: 768 }, async ({ page }) => {
            await page.goto(`${course.url}course.html`, { waitUntil: 'load' });
            const content = page.frames().find((frame) => frame !== page.mainFrame());
            // Not a frame's animation frames: a browser holds them back for a frame out of view.
            await content.waitForSelector('html[data-ready]', { timeout: stepTimeout });
            await settle(page);
            const host = await page.evaluate(() => ({ scrolled: window.scrollY, focused: document.activeElement.tagName }));
            assert.deepEqual(host, { scrolled: 0, focused: 'BODY' });
            // Scrolled into view, the frame still leaves the focus where it was.
            await page.evaluate(() => document.querySelector('iframe').scrollIntoView());
            await settle(page);
            assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
        });
    } finally {
        await figure.close();
        await course.close();
    }
});

test('the page tells the browser it is Japanese and not to be translated', { timeout: testTimeout }, async () => {
    await withSession({}, async (session) => {
        await openPage(session);
        const said = await session.page.evaluate(() => ({
            language: document.documentElement.lang,
            translate: document.documentElement.translate,
            meta: document.querySelector('meta[name="google"]')?.content,
        }));
        assert.deepEqual(said, { language: 'ja', translate: false, meta: 'notranslate' });
    });
});

if (browserName === 'chromium') {
    test('with JavaScript off, the page says that it cannot show the figure', { timeout: testTimeout }, async () => {
        await withSession({}, async ({ page }) => {
            await page.setJavaScriptEnabled(false);
            await page.goto(pageUrl(), { waitUntil: 'load' });
            assert.ok(await messageShown(page), 'no message without JavaScript');
        });
    });
}

// A school's web server may send a policy of its own that allows no inline script: the page
// cannot start there, and says so.
test('served under a policy that refuses inline scripts, the page says that it cannot show the figure', {
    timeout: testTimeout,
}, async () => {
    const server = await servePage(pageFile(), {}, { 'Content-Security-Policy': "script-src 'self'" });
    try {
        // Blink and Gecko tell of each refused script on the console; WebKit's WebDriver does not hear it.
        await withSession({ expectedProblems: browserName === 'webkit' ? [] : [/./] }, async ({ page }) => {
            await page.goto(server.url, { waitUntil: 'load' });
            await settle(page);
            assert.ok(await messageShown(page), 'no message under the host\'s policy');
        });
    } finally {
        await server.close();
    }
});

// The page's own policy lets only its own scripts run: one that a host or an attacker adds is
// refused, and the page goes on.
test('a script added to the page is refused by its own policy', { timeout: testTimeout }, async () => {
    await withSession({ expectedProblems: browserName === 'webkit' ? [] : [/./] }, async (session) => {
        const { page } = session;
        await openPage(session);
        const refused = await page.evaluate(() => new Promise((resolve) => {
            document.addEventListener('securitypolicyviolation', (event) => resolve(event.violatedDirective), { once: true });
            const script = document.createElement('script');
            script.textContent = 'window.slippedIn = true;';
            document.body.appendChild(script);
        }));
        assert.match(refused, /^script-src/);
        assert.equal(await page.evaluate(() => typeof window.slippedIn), 'undefined');
    });
});
