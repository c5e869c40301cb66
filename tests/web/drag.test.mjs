// Dragging a vertex with each mouse button, past the edge of the page and back, and by touch.

import assert from 'node:assert/strict';
import test from 'node:test';
import { browserName, openInFrame, openPage, pageFile, settle, waitForReady, withSession } from './lib/browser.mjs';
import { clientArea, startTriangle, worldFrame } from './lib/figure.mjs';
import { mouseDrag, touchDrag } from './lib/input.mjs';
import { assertFigure, screenshot } from './lib/picture.mjs';
import { servePage } from './lib/server.mjs';

const testTimeout = 120_000;
const frame = worldFrame(847, 630);

// Each move goes more than 1 unit from where the vertex is, so each one carries it; the press
// is off the vertex by less than 1 unit and snaps it back onto its own grid point.
const paths = [
    { vertex: 1, via: [-7, 6], to: [-2, 6] },
    { vertex: 2, via: [-1, -6], to: [-6, -5] },
    { vertex: 3, via: [7, -5], to: [6, 1] },
];
const pressOffset = [0.3, 0.2];

const moved = (vertex, to) => startTriangle.map((p, i) => (i === vertex - 1 ? to : p));
const pressPoint = (vertex) => frame.css([startTriangle[vertex - 1][0] + pressOffset[0], startTriangle[vertex - 1][1] + pressOffset[1]]);

async function assertUnchangedBy(page, what, action) {
    const before = await screenshot(page);
    await action();
    const after = await screenshot(page);
    let differing = 0;
    for (let i = 0; i < after.data.length; ++i)
        if (after.data[i] !== before.data[i])
            ++differing;
    assert.equal(differing, 0, `${what} changed the picture`);
}

// Records whether the page kept the browser's context menu from the figure.
const watchContextMenu = (page) => page.evaluate(() => {
    window.contextMenus = [];
    window.addEventListener('contextmenu', (event) => window.contextMenus.push(event.defaultPrevented));
});

for (const button of ['left', 'middle', 'right']) {
    for (const { vertex, via, to } of paths) {
        test(`a drag with the ${button} button carries vertex ${vertex} to (${to})`, { timeout: testTimeout }, async () => {
            await withSession({}, async ({ page }) => {
                await openPage({ page });
                await watchContextMenu(page);
                await mouseDrag(page, [pressPoint(vertex), frame.css(via), frame.css(to)], button);
                await assertFigure(page, frame, moved(vertex, to), `vertex ${vertex} at (${to})`);
                const menus = await page.evaluate(() => window.contextMenus);
                if (button === 'right')
                    assert.ok(menus.length > 0, 'the right button asked for no context menu: nothing was tested');
                assert.ok(menus.every((prevented) => prevented), `a context menu was let through: ${menus}`);
                await assertUnchangedBy(page, 'a move after the release', () => page.mouse.move(...frame.css(via)));
            });
        });
    }
}

// Places relative to the page's top-left corner, outside it: above and left, world (-16.8, 12.6);
// and left, world (-16.1, 0.5).
const aboveLeft = [-50, -40];
const left = [-30, 300];

// The page as the whole viewport, where the pointer goes to negative coordinates, and the page
// in a frame of a larger page, where it goes over the host page.
const stages = [
    {
        name: 'the browser\'s viewport',
        open: async (session) => {
            await openPage(session);
            return { origin: [0, 0], content: session.page };
        },
        // WebDriver refuses pointer moves outside the viewport ("move target out of bounds").
        skip: { firefox: 'Firefox takes no pointer outside its viewport over WebDriver BiDi',
                webkit: 'WebKitGTK takes no pointer outside its viewport over WebDriver' }[browserName],
    },
    {
        name: 'a frame in a larger page',
        viewport: { width: 1100, height: 800 },
        open: async (session) => {
            const content = await openInFrame(session, 'left: 120px; top: 100px; width: 847px; height: 630px');
            await waitForReady(content);
            return { origin: [120, 100], content };
        },
    },
];

for (const stage of stages) {
    test(`a drag past the edge of ${stage.name} follows the pointer outside and back, and a release outside ends it`,
        { timeout: testTimeout, skip: stage.skip }, async () => {
            await withSession(stage.viewport ?? {}, async (session) => {
                const { page } = session;
                const { origin, content } = await stage.open(session);
                const at = ([x, y]) => [origin[0] + x, origin[1] + y];
                const check = (triangle, what) => assertFigure(page, frame, triangle, what, { origin, content });
                await page.mouse.move(...at(frame.css(startTriangle[0])));
                await page.mouse.down();
                await page.mouse.move(...at(aboveLeft));
                await check(moved(1, [-17, 13]), 'vertex 1 above and left of the page');
                await page.mouse.move(...at(frame.css([0, 6])));
                await check(moved(1, [0, 6]), 'vertex 1 back on the page');
                await page.mouse.move(...at(left));
                await page.mouse.up();
                await check(moved(1, [-16, 1]), 'vertex 1 released left of the page');
                await assertUnchangedBy(page, 'a move after the release outside', () => page.mouse.move(...at(frame.css([5, 5]))));
            });
        });
}

test('a touch drag carries a vertex', {
    timeout: testTimeout,
    skip: browserName === 'webkit' && 'WebKitGTK hands touch actions of WebDriver to the page as mouse events',
}, async () => {
    await withSession({ hasTouch: true }, async ({ page }) => {
        await openPage({ page });
        const { vertex, via, to } = paths[1];
        await touchDrag(page, [pressPoint(vertex), frame.css(via), frame.css(to)]);
        await assertFigure(page, frame, moved(vertex, to), `vertex ${vertex} at (${to}) by touch`);
    });
});

// The figure follows one pointer, as a window follows one mouse: the finger that picked the
// vertex. A palm resting on the grid, or a second finger, moves nothing; a second finger's
// press is a second press, which ends the drag.
const twoTouches = [
    {
        name: 'a palm resting on the grid before the drag, shifting during it',
        steps: async (touchscreen, palmAt, fingerAt) => {
            const palm = await touchscreen.touchStart(...palmAt);
            const finger = await touchscreen.touchStart(...fingerAt(startTriangle[2]));
            await finger.move(...fingerAt([6, 1]));
            await palm.move(palmAt[0] + 2, palmAt[1]);
            await finger.move(...fingerAt([7, 2]));
            await palm.move(palmAt[0] + 4, palmAt[1] + 2);
            await palm.end();
            await finger.end();
        },
        triangle: moved(3, [7, 2]),
    },
    {
        name: 'a second finger pressed during the drag',
        steps: async (touchscreen, palmAt, fingerAt) => {
            const finger = await touchscreen.touchStart(...fingerAt(startTriangle[2]));
            await finger.move(...fingerAt([6, 1]));
            const second = await touchscreen.touchStart(...palmAt);
            await finger.move(...fingerAt([7, 2]));
            await second.move(palmAt[0] + 3, palmAt[1] + 3);
            await finger.end();
            await second.end();
        },
        triangle: moved(3, [6, 1]),
    },
];

for (const { name, steps, triangle } of twoTouches) {
    test(`two touches, ${name}: only the finger that picked the vertex moves it`, {
        timeout: testTimeout,
        skip: browserName === 'webkit' && 'WebKitGTK hands touch actions of WebDriver to the page as mouse events',
    }, async () => {
        await withSession({ hasTouch: true }, async ({ page }) => {
            await openPage({ page });
            // Empty grid, far from every vertex and edge.
            const palmAt = frame.css([10, -8]);
            await steps(page.touchscreen, palmAt, (point) => frame.css(point));
            await assertFigure(page, frame, triangle, `vertex 3 after ${name}`);
        });
    });
}

/// Opens the page with a page of the history before it and one after it, for the browser to
/// go to; gives the page's address.
async function openBetweenPages(page) {
    await page.goto('about:blank');
    await openPage({ page });
    await page.goto('about:blank#after');
    await page.evaluate(() => history.back());
    await waitForReady(page);
    return page.url();
}

// The back and forward buttons of a five-button mouse drag as every button does, and the
// browser neither goes back nor forward as they are released over the figure.
for (const button of ['back', 'forward']) {
    test(`a drag with the ${button} button carries vertex 1 and the page stays`, {
        timeout: testTimeout,
        // Gecko goes to the next page of the history on either button's release over WebDriver
        // BiDi, refused or not.
        skip: { firefox: 'Firefox acts on the button before the page can refuse it',
                webkit: 'WebKitGTK\'s WebDriver presses no back or forward button' }[browserName],
    }, async () => {
        await withSession({}, async ({ page }) => {
            const url = await openBetweenPages(page);
            const { vertex, via, to } = paths[0];
            await mouseDrag(page, [pressPoint(vertex), frame.css(via), frame.css(to)], button);
            await new Promise((resolve) => setTimeout(resolve, 500));
            assert.equal(page.url(), url, `the ${button} button left the page`);
            await assertFigure(page, frame, moved(vertex, to), `vertex ${vertex} at (${to})`);
        });
    });
}

// A swipe of a finger is no swipe between the pages of the browser's history, in either
// direction: across the figure it drags the vertex it picked; from a control, which the
// browser may give a touch near it to, it does nothing.
const swipes = [
    { from: 'vertex 1', towards: 'the right', path: [pressPoint(1), frame.css([-14, 3]), frame.css([14, 3])], triangle: moved(1, [14, 3]) },
    { from: 'vertex 3', towards: 'the left', path: [pressPoint(3), frame.css([14, -2]), frame.css([-14, -2])], triangle: moved(3, [-14, -2]) },
    { from: 'the caption of Check3', towards: 'the right', path: [[48, 156], [54, 160], [800, 200]], triangle: startTriangle },
];
for (const { from, towards, path, triangle } of swipes) {
    test(`a finger's swipe from ${from} towards ${towards} leaves the page where it is`, {
        timeout: testTimeout,
        skip: browserName === 'webkit' && 'WebKitGTK hands touch actions of WebDriver to the page as mouse events',
    }, async () => {
        await withSession({ hasTouch: true }, async ({ page }) => {
            const url = await openBetweenPages(page);
            await touchDrag(page, path);
            await new Promise((resolve) => setTimeout(resolve, 500));
            assert.equal(page.url(), url, `the swipe from ${from} left the page`);
            await assertFigure(page, frame, triangle, `the figure after the swipe from ${from}`);
        });
    });
}

// A press that comes between a change of the client area's size and the events that tell of
// it is taken in the new client area, as a window's input always comes after its resize. The
// host page resizes the page's frame and presses at once, in the same task, before the
// frame's resize event can come.
test('a press at once after a resize picks the vertex at its new place', {
    timeout: testTimeout,
    skip: browserName === 'firefox' && 'Gecko lets a page capture only a pointer held down, which a script\'s press is not',
}, async () => {
    const host = '<!doctype html><meta charset="utf-8"><title>host</title><link rel="icon" href="data:,">' +
        '<style>html, body { margin: 0 } iframe { border: 0; width: 847px; height: 630px }</style><iframe src="/"></iframe>';
    const server = await servePage(pageFile(), { '/host.html': host });
    try {
        await withSession({}, async ({ page }) => {
            await page.goto(`${server.url}host.html`, { waitUntil: 'load' });
            const content = page.frames().find((frame) => frame !== page.mainFrame());
            await waitForReady(content);
            const { frame: resized } = clientArea(600, 600);
            await page.evaluate(([press, to]) => {
                const frame = document.querySelector('iframe');
                frame.style.width = frame.style.height = '600px';
                const figure = frame.contentDocument.getElementById('transient');
                const pointer = (type, [x, y], buttons) => figure.dispatchEvent(new frame.contentWindow.PointerEvent(type, {
                    pointerId: 1, pointerType: 'mouse', isPrimary: true, clientX: x, clientY: y,
                    button: type === 'pointermove' ? -1 : 0, buttons, bubbles: true, cancelable: true,
                }));
                pointer('pointerdown', press, 1);
                pointer('pointermove', to, 1);
                pointer('pointerup', to, 0);
            }, [resized.css(startTriangle[0]), resized.css([6, 6])]);
            await settle(content);
            await assertFigure(page, resized, moved(1, [6, 6]), 'vertex 1 dragged at once after the resize', { content });
        });
    } finally {
        await server.close();
    }
});
