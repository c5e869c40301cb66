// The page never loses the figure to its browser: a drawing call that the browser refuses is
// the runtime's error for that operation, reported once, and the page goes on.

import assert from 'node:assert/strict';
import test from 'node:test';
import { openInFrame, openPage, settle, stepTimeout, waitForReady, waitUntil, withSession } from './lib/browser.mjs';
import { clientArea, squares, startTriangle } from './lib/figure.mjs';
import { mouseDrag } from './lib/input.mjs';
import { assertFigure, textRect } from './lib/picture.mjs';

const testTimeout = 120_000;

test('a text the browser refuses to draw abandons the click with one report, and the page goes on', {
    timeout: testTimeout,
}, async () => {
    await withSession({ expectedProblems: [/^console error: pythagoras: Click: Print: the browser refused to draw on the canvas$/] }, async (session) => {
        const { page } = session;
        await openPage(session);
        // As Gecko's fillText does on a canvas larger than it allows.
        await page.evaluate(() => {
            window.fillText = CanvasRenderingContext2D.prototype.fillText;
            CanvasRenderingContext2D.prototype.fillText = () => { throw new DOMException('refused', 'InvalidStateError'); };
        });
        await page.click('#Check1 input');
        await settle(page);
        await waitUntil(() => session.problems.length > 0, () => 'the report of the refused text');
        assert.equal(session.problems.length, 1, JSON.stringify(session.problems));

        await page.evaluate(() => { CanvasRenderingContext2D.prototype.fillText = window.fillText; });
        await page.click('#Check1 input');
        await page.click('#Check1 input');
        const { frame } = clientArea(847, 630);
        const { text, corner } = squares(startTriangle).texts.Check1;
        assert.equal(text, '74');
        await assertFigure(page, frame, startTriangle, 'after the refusal, with the red area shown', { exclude: [textRect(frame, corner)] });
        assert.equal(session.problems.length, 1, JSON.stringify(session.problems));
    });
});

/// The page in a frame of a host page of the test's own, resized to each size in turn.
async function resizeFrame(page, [width, height]) {
    await page.evaluate(([w, h]) => {
        const frame = document.querySelector('iframe');
        frame.style.width = `${w}px`;
        frame.style.height = `${h}px`;
    }, [width, height]);
}

// Sizes that an embedding page may give the page's frame, far past what a canvas can hold or
// what a window system makes: the page draws at a lower resolution there, says so once, and is
// whole again at the designed size.
test('a frame far past the browser\'s canvas limits costs a frame\'s time, and the figure comes back whole', { timeout: 5 * testTimeout }, async () => {
    await withSession({ deviceScaleFactor: 3, expectedProblems: [] }, async (session) => {
        const { page } = session;
        const content = await openInFrame(session, 'left: 0; top: 0; width: 847px; height: 630px');
        await waitForReady(content);
        const dragged = [[2, 5], startTriangle[1], startTriangle[2]];
        const { frame } = clientArea(847, 630, 3);
        await mouseDrag(page, [frame.css(startTriangle[0]), frame.css(dragged[0])]);
        const timedResize = async (size) => {
            const started = Date.now();
            await resizeFrame(page, size);
            await content.waitForFunction(([w, h]) => document.documentElement.clientWidth === w, { timeout: stepTimeout }, size);
            await settle(page);
            return Date.now() - started;
        };
        // The frame of an ordinary screen, timed the same way, is the yardstick of how fast the
        // browser and its automation are at the moment: on a machine loaded by the other
        // browsers' suites the frames below took up to 22 s.
        const ordinary = await timedResize([1920, 1080]);
        for (const size of [[8000, 8000], [13108, 200], [200, 16384], [1, 10_000_000], [10_000_000, 10_000_000]]) {
            const milliseconds = await timedResize(size);
            const canvas = await content.evaluate(() => [document.getElementById('persistent').width, document.getElementById('persistent').height]);
            assert.ok(canvas[0] <= 16384 && canvas[1] <= 16384 && canvas[0] * canvas[1] <= 4096 * 4096, `a canvas of ${canvas} for a frame of ${size}`);
            // Seconds where the page used to hang for minutes.
            assert.ok(milliseconds < Math.max(15_000, 10 * ordinary),
                `the frame of ${size} took ${milliseconds} ms, one of 1920 x 1080 ${ordinary} ms`);
        }
        await resizeFrame(page, [847, 630]);
        await content.waitForFunction(() => document.documentElement.clientWidth === 847, { timeout: stepTimeout });
        await settle(page);
        await assertFigure(page, frame, dragged, 'back at the designed size', { content });
        const told = session.logs.filter(({ text }) => text.startsWith('pythagoras: the figure is drawn at'));
        assert.equal(told.length, 1, JSON.stringify(session.logs));
    });
});

// The page's program is reachable from any script of the page, or of a host of the same origin,
// as the global that makes it: a second program on canvases of its own, asked for client areas
// no frame can have, returns in a bounded time, asks for no more canvas and no more memory than
// the page can have, and the page's own figure goes on.
test('the page\'s own Resize, called with the largest sizes it takes, is bounded and the page goes on', { timeout: testTimeout }, async () => {
    await withSession({ expectedProblems: [] }, async (session) => {
        const { page } = session;
        await openPage(session);
        const calls = await page.evaluate(async () => {
            const layers = [document.createElement('canvas').getContext('2d', { alpha: false }),
                document.createElement('canvas').getContext('2d')];
            const program = await createPythagoras({
                layers, checkBoxes: [...document.querySelectorAll('input[type="checkbox"]')],
                figureText() {}, fontFamily: '"Pythagoras Gothic"',
            });
            program._form1Load(1);
            // A client area of a 4K screen, the largest an ordinary window has, is the
            // yardstick of how fast the browser is at the moment.
            const ordinaryStarted = performance.now();
            program._form1Resize(3840, 2160, 1);
            const ordinary = performance.now() - ordinaryStarted;
            const largest = 2147483647;
            const results = [];
            for (const [width, height] of [[largest, largest], [largest, 1], [1, largest]]) {
                const started = performance.now();
                program._form1Resize(width, height, 1);
                results.push({
                    size: `${width} x ${height}`, milliseconds: performance.now() - started,
                    canvas: [layers[0].canvas.width, layers[0].canvas.height], memory: program.HEAP8.length, ordinary,
                });
            }
            return results;
        });
        for (const { size, milliseconds, canvas, memory, ordinary } of calls) {
            assert.ok(canvas[0] <= 16384 && canvas[1] <= 16384 && canvas[0] * canvas[1] <= 4096 * 4096, `a canvas of ${canvas} for ${size}`);
            assert.ok(memory <= 16 * 1024 * 1024, `${memory} bytes of memory after ${size}`);
            // About 0.1 s here, the most for the largest canvas the page makes, as for a 4K
            // screen; 2 s, or more where the 4K screen's took more on a loaded machine, leaves
            // out the 3 to 120 s that these took before the page bounded its work.
            assert.ok(milliseconds < Math.max(2000, 20 * ordinary),
                `${size} took ${Math.round(milliseconds)} ms, a 4K screen's ${Math.round(ordinary)} ms`);
        }
        const dragged = [[2, 5], startTriangle[1], startTriangle[2]];
        const { frame } = clientArea(847, 630);
        await mouseDrag(page, [frame.css(startTriangle[0]), frame.css(dragged[0])]);
        await settle(page);
        await assertFigure(page, frame, dragged, 'the page\'s own figure after the other program\'s sizes');
    });
});

// A lost canvas comes back blank; the page draws it whole again, as a window does an exposed
// part. The test blanks the canvases and tells of their return as the browser would.
test('canvases lost and restored get the whole figure again', { timeout: testTimeout }, async () => {
    await withSession({}, async ({ page }) => {
        await openPage({ page });
        const dragged = [[2, 5], startTriangle[1], startTriangle[2]];
        const { frame } = clientArea(847, 630);
        await mouseDrag(page, [frame.css(startTriangle[0]), frame.css(dragged[0])]);
        await page.evaluate(() => {
            for (const id of ['persistent', 'transient']) {
                const canvas = document.getElementById(id);
                const context = canvas.getContext('2d');
                context.clearRect(0, 0, canvas.width, canvas.height);
                canvas.dispatchEvent(new Event('contextrestored'));
            }
        });
        await assertFigure(page, frame, dragged, 'after the contexts came back');
    });
});
