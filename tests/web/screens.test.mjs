// The screens a class uses: laptops and projectors of every shape, phones, browser zoom and
// the fractional scalings of Windows laptops. Each gets the window at its designed shape, the
// whole starting figure, and a picture whose every canvas pixel is one device pixel.

import assert from 'node:assert/strict';
import test from 'node:test';
import { browserName, openInFrame, openPage, settle, stepTimeout, waitForReady, withSession } from './lib/browser.mjs';
import { clientArea, squares, startTriangle } from './lib/figure.mjs';
import { mouseDrag } from './lib/input.mjs';
import { assertFigure, controlRects, gridFaults } from './lib/picture.mjs';

const testTimeout = 120_000;

/// The client area as the page laid it out, in CSS pixels of the viewport, and its canvases.
const laidOut = (page) => page.evaluate(() => {
    const r = document.getElementById('form').getBoundingClientRect();
    const canvas = document.getElementById('persistent');
    const title = document.getElementById('Label1');
    return {
        left: r.left, top: r.top, width: r.width, height: r.height,
        canvas: [canvas.width, canvas.height],
        title: { clipped: title.scrollWidth > title.clientWidth, right: title.getBoundingClientRect().right },
    };
});

/// The client area is where the rule puts it, to within a device pixel.
function assertPlace(actual, expected, devicePixelRatio, what) {
    const close = (a, b) => Math.abs(a - b) <= 1 / devicePixelRatio + 1e-9;
    assert.ok(close(actual.left, expected.left) && actual.top === 0 && close(actual.width, expected.width) &&
        close(actual.height, expected.height), `${what}: client area at ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

const inside = ([x, y], [left, top, right, bottom]) => x >= left && x <= right && y >= top && y <= bottom;

const screens = [
    { name: 'a 16:9 projector', width: 1920, height: 1080 },
    { name: 'a 16:9 laptop', width: 1366, height: 657 },
    { name: 'a 4:3 projector', width: 1024, height: 768 },
    { name: 'a tablet upright', width: 768, height: 1024 },
    { name: 'a phone upright', width: 375, height: 667 },
    { name: 'a phone on its side', width: 667, height: 375 },
];

for (const screen of screens) {
    test(`the whole starting figure on ${screen.name}, ${screen.width} x ${screen.height}`, {
        timeout: testTimeout,
        skip: browserName === 'webkit' && screen.width < 447 && 'MiniBrowser\'s window is no narrower than 447 pixels',
    }, async () => {
        await withSession({ width: screen.width, height: screen.height }, async ({ page }) => {
            await openPage({ page });
            const expected = clientArea(screen.width, screen.height);
            const actual = await laidOut(page);
            assertPlace(actual, expected, 1, 'start');
            const { frame } = expected;

            const client = [expected.left, 0, expected.left + expected.width, expected.height];
            const controls = await controlRects(page);
            const corners = squares(startTriangle).edges.flatMap(({ a, b }) => [a, b]);
            for (const corner of corners) {
                assert.ok(inside(frame.css(corner), client), `corner (${corner}) outside the client area`);
                assert.ok(!controls.some((rect) => inside(frame.css(corner), rect)), `corner (${corner}) under a control`);
            }
            assert.ok(!actual.title.clipped && actual.title.right <= client[2], `the title is cut off: ${JSON.stringify(actual.title)}`);

            const picture = await assertFigure(page, frame, startTriangle, 'start picture');
            assert.deepEqual(gridFaults(picture, frame, startTriangle, controls), [], 'grid');
        });
    });
}

// A zoom changes the CSS pixels and the device pixel ratio together, so that the device
// pixels stay as they were; a move to another screen changes the ratio alone.
const zooms = [
    { name: 'a move to a screen of ratio 2.5', zoom: 2.5, sameCssPixels: true },
    { name: 'a zoom to 50%', zoom: 0.5 },
    { name: 'a zoom to 90%', zoom: 0.9 },
    { name: 'a zoom to 125%', zoom: 1.25 },
    { name: 'a zoom to 200%', zoom: 2 },
    { name: 'a zoom to 300%', zoom: 3 },
];

/// The most CSS pixels at that zoom that make whole device pixels, as a real window has, up
/// to those of the unzoomed window: an emulated viewport of part of a device pixel would be
/// resampled when the screenshot is taken.
function zoomedLength(cssPixels, zoom) {
    let length = Math.floor(cssPixels / zoom);
    while (Math.abs(length * zoom - Math.round(length * zoom)) > 1e-9)
        --length;
    return length;
}

const ratioAtStartOnly = browserName === 'webkit' && 'WebKitGTK takes its device pixel ratio once, at start, in whole numbers';

test('every zoom and every change of the pixel ratio refits the figure, crisp, and keeps the triangle', {
    timeout: 4 * testTimeout, skip: ratioAtStartOnly,
}, async (t) => {
    const [width, height] = [1024, 768];
    await withSession({ width, height }, async ({ page }) => {
        await openPage({ page });
        const dragged = [[2, 5], startTriangle[1], startTriangle[2]];
        const start = clientArea(width, height).frame;
        await mouseDrag(page, [start.css(startTriangle[0]), start.css(dragged[0])]);

        for (const { name, zoom, sameCssPixels } of zooms) {
            await t.test(name, async () => {
                const viewport = sameCssPixels ? { width, height } : { width: zoomedLength(width, zoom), height: zoomedLength(height, zoom) };
                await page.setViewport({ ...viewport, deviceScaleFactor: zoom });
                // An emulated ratio reaches the page's media queries with the next frame that
                // the browser composites, as a real screen's does with its next refresh.
                await settle(page);
                await page.screenshot();
                const expected = clientArea(viewport.width, viewport.height, zoom);
                const device = [Math.round(expected.width * zoom), Math.round(expected.height * zoom)];
                await page.waitForFunction((w) => document.getElementById('persistent').width === w, { timeout: stepTimeout }, device[0]);
                await settle(page);
                const actual = await laidOut(page);
                assertPlace(actual, expected, zoom, name);
                assert.deepEqual(actual.canvas, device, 'canvas pixels');
                const picture = await assertFigure(page, expected.frame, dragged, name);
                assert.deepEqual(gridFaults(picture, expected.frame, dragged, await controlRects(page)), [], 'grid');
            });
        }
    });
});

// Many Windows laptops scale by 125%, 150% or 175%, and a window of whole device pixels is
// then one of part of a CSS pixel: 1059 device pixels are 847.2 CSS pixels at 125%. One canvas
// pixel must still be one device pixel, or the browser resamples the figure and the dots come
// out grey. A frame of that size in a page of the test's own stands for such a window.
for (const devicePixelRatio of [1.25, 1.5, 1.75]) {
    test(`at a device pixel ratio of ${devicePixelRatio} no pixel is resampled`, { timeout: testTimeout, skip: ratioAtStartOnly }, async () => {
        await withSession({ width: 1024, height: 768, deviceScaleFactor: devicePixelRatio }, async (session) => {
            const [width, height] = [Math.round(847 * devicePixelRatio), Math.round(630 * devicePixelRatio)];
            const content = await openInFrame(session, `left: 0; top: 0; width: ${width / devicePixelRatio}px; height: ${height / devicePixelRatio}px`);
            await waitForReady(content);
            const viewport = await content.evaluate(() => [document.documentElement.clientWidth, document.documentElement.clientHeight]);
            const { frame } = clientArea(...viewport, devicePixelRatio);
            const canvas = await content.evaluate(() => {
                const c = document.getElementById('persistent');
                return { width: c.width, cssWidth: c.getBoundingClientRect().width };
            });
            assert.equal(canvas.width, width);
            assert.ok(Math.abs(canvas.cssWidth * devicePixelRatio - canvas.width) < 0.05, `canvas of ${canvas.width} pixels shown in ${canvas.cssWidth * devicePixelRatio}`);
            const picture = await assertFigure(session.page, frame, startTriangle, 'start picture', { content });
            assert.deepEqual(gridFaults(picture, frame, startTriangle, await controlRects(content)), [], 'grid: every dot black, every pixel between white');
        });
    });
}

// A reader's minimum font size (a low-vision setting) must not enlarge the designed texts past
// their controls: the instruction would be cut to nothing within its 129 x 25 pixels.
test('under a minimum font size of 16 the designed texts keep their size and their places', {
    timeout: testTimeout, skip: browserName === 'webkit' && 'MiniBrowser takes no minimum font size from WebDriver',
}, async () => {
    await withSession({ minimumFontSize: 16 }, async ({ page }) => {
        await openPage({ page });
        const seen = await page.evaluate(() => ({
            // How high the setting makes a line of one-pixel text: the test means nothing without it.
            minimum: (() => {
                const probe = document.createElement('span');
                probe.style.cssText = 'position: absolute; font-size: 1px; line-height: 1';
                probe.textContent = '0';
                document.body.appendChild(probe);
                return Math.round(probe.getBoundingClientRect().height);
            })(),
            controls: ['Label1', 'Label2', 'Check1', 'Check2', 'Check3'].map((id) => {
                const element = document.getElementById(id);
                const r = element.getBoundingClientRect();
                return { id, place: [r.left, r.top, r.width, r.height].map(Math.round),
                    cut: element.scrollHeight > element.clientHeight + 1 || element.scrollWidth > element.clientWidth + 1 };
            }),
        }));
        assert.equal(seen.minimum, 16, 'the browser took no minimum font size');
        assert.deepEqual(seen.controls, [
            { id: 'Label1', place: [8, 8, 431, 25], cut: false },
            { id: 'Label2', place: [8, 48, 129, 25], cut: false },
            { id: 'Check1', place: [8, 80, 121, 25], cut: false },
            { id: 'Check2', place: [8, 112, 121, 25], cut: false },
            { id: 'Check3', place: [8, 144, 121, 25], cut: false },
        ]);
    });
});

// In a high-contrast mode the figure keeps its colours, which are the lesson, while the
// controls take the system's. Chromium's protocol forces the colours as the mode would.
test('under forced colours the figure keeps its colours and the controls follow the system', {
    timeout: testTimeout, skip: browserName !== 'chromium' && 'only Chromium\'s protocol forces colours',
}, async () => {
    await withSession({}, async ({ page }) => {
        const protocol = await page.createCDPSession();
        await protocol.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
        await openPage({ page });
        const { frame } = clientArea(847, 630);
        await assertFigure(page, frame, startTriangle, 'start picture under forced colours');
        const tint = await page.$eval('#Check1', (element) => getComputedStyle(element).backgroundColor);
        assert.notEqual(tint, 'rgb(255, 192, 192)', 'the box kept its own tint');
    });
});
