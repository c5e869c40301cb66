// The picture the page shows: at start, over file:// and http, after a resize, at a device
// pixel ratio of 2, and after the client area had no width at all.

import assert from 'node:assert/strict';
import test from 'node:test';
import { consoleHeardFromStart, openInFrame, openPage, pageFile, pageUrl, settle, stepTimeout, waitForReady, waitUntil, withSession } from './lib/browser.mjs';
import { clientArea, colours, startTriangle, worldFrame } from './lib/figure.mjs';
import { mouseDrag } from './lib/input.mjs';
import { assertFigure, controlRects, gridFaults } from './lib/picture.mjs';
import { servePage } from './lib/server.mjs';

const testTimeout = 120_000;
const title = '三角形の辺の上にできる正方形の面積の比較';

// Places in CSS pixels and the background as the user sees it, at a point of the control
// that its text does not reach.
const controls = [
    { id: 'Label1', left: 8, top: 8, width: 431, minHeight: 21, background: colours.white },
    { id: 'Label2', left: 8, top: 48, width: 129, height: 25, background: [239, 239, 239] },
    { id: 'Check1', left: 8, top: 80, width: 121, height: 25, background: [255, 192, 192] },
    { id: 'Check2', left: 8, top: 112, width: 121, height: 25, background: [192, 255, 192] },
    { id: 'Check3', left: 8, top: 144, width: 121, height: 25, background: [192, 255, 255] },
];

// Where the page comes from: a file, as from a USB stick, and a server that counts what the
// page asks it for.
const loadings = [
    { name: 'from a file', serve: async () => ({ url: pageUrl(), close: async () => {} }) },
    { name: 'from a web server on 127.0.0.1', serve: () => servePage(pageFile()) },
];

for (const loading of loadings) {
    test(`the start picture at 847 x 630, ${loading.name}`, { timeout: testTimeout }, async () => {
        const source = await loading.serve();
        try {
            await withSession({}, async (session) => {
                const { page } = session;
                await openPage(session, source.url);
                assert.equal(await page.title(), title);
                const frame = worldFrame(847, 630);
                assert.deepEqual(await page.evaluate(() => [document.documentElement.clientWidth, document.documentElement.clientHeight,
                    document.documentElement.scrollWidth, document.documentElement.scrollHeight]), [847, 630, 847, 630],
                'the client area is the viewport, with nothing to scroll');

                // No area text yet: the figure check finds no black outside grid lines.
                const picture = await assertFigure(page, frame, startTriangle, 'start picture');
                assert.deepEqual(gridFaults(picture, frame, startTriangle, await controlRects(page)), [], 'grid');

                const places = await page.evaluate((ids) => ids.map((id) => {
                    const r = document.getElementById(id).getBoundingClientRect();
                    return { left: r.left, top: r.top, width: r.width, height: r.height };
                }), controls.map((c) => c.id));
                controls.forEach((control, i) => {
                    const place = places[i];
                    assert.deepEqual([place.left, place.top, place.width], [control.left, control.top, control.width], `${control.id} place`);
                    if (control.height)
                        assert.equal(place.height, control.height, `${control.id} height`);
                    else
                        assert.ok(place.height >= control.minHeight, `${control.id} height ${place.height}`);
                    if (control.background) {
                        // Near the right end, past the caption.
                        const x = Math.round(place.left + place.width - 3);
                        const y = Math.round(place.top + 3);
                        assert.deepEqual(picture.rgb(x, y), control.background, `${control.id} background at (${x}, ${y})`);
                    }
                });
            });
            if (source.requests)
                assert.deepEqual(source.requests, ['/'], 'the page asks the server for nothing but itself');
        } finally {
            await source.close();
        }
    });
}

test('a resize to 600 x 600 shows y from -15 to 15 and keeps a dragged triangle', { timeout: testTimeout }, async (t) => {
    await withSession({}, async ({ page }) => {
        await openPage({ page });
        const before = worldFrame(847, 630);
        const dragged = [[2, 5], startTriangle[1], startTriangle[2]];
        await mouseDrag(page, [before.css(startTriangle[0]), before.css(dragged[0])]);
        await assertFigure(page, before, dragged, 'before the resize');

        await page.setViewport({ width: 600, height: 600 });
        await page.waitForFunction(() => document.documentElement.clientWidth === 600, { timeout: stepTimeout });
        await settle(page);
        // Narrower than designed: the whole window is drawn smaller, its grid still square.
        const { frame } = clientArea(600, 600);
        assert.equal(frame.top, 15);
        const picture = await assertFigure(page, frame, dragged, 'after the resize');
        // The line y = -15 lies on the bottom edge, the boundary below the last row: whether
        // row 599 shows it is left open, and told.
        const bottom = [];
        for (let x = 0; x < 600; ++x)
            if (!picture.is(x, 599, colours.white))
                bottom.push(x);
        t.diagnostic(`row 599 not white at columns ${bottom.join(' ') || 'none'}`);
        // The line y = 15 is the top edge: the grid check finds its dots in row 0.
        assert.deepEqual(gridFaults(picture, frame, dragged, await controlRects(page)), [], 'grid');
    });
});

// The run of pen pixels across a side at each device pixel along it (vertical: a side along
// y, whose runs go along x), and the two pixels that edge the run, which must be background:
// a smoothed line would show mixed colours there.
function runsAcross(picture, colour, { vertical, at, from, to }) {
    const faults = [];
    const pen = (x, y) => picture.is(x, y, colours[colour]);
    const background = (x, y) => picture.is(x, y, colours.white) || picture.is(x, y, colours.black);
    for (let along = from; along <= to; ++along) {
        const get = (across) => (vertical ? [across, along] : [along, across]);
        let start = Math.round(at);
        if (!pen(...get(start))) {
            faults.push(`${colour} missing at ${get(start)}`);
            continue;
        }
        while (pen(...get(start - 1)))
            --start;
        let end = start;
        while (pen(...get(end + 1)))
            ++end;
        if (end - start + 1 !== 20)
            faults.push(`${colour} run of ${end - start + 1} pixels at ${get(start)}`);
        if (!background(...get(start - 1)) || !background(...get(end + 1)))
            faults.push(`${colour} run at ${get(start)} edged by rgb(${picture.rgb(...get(start - 1))}) and rgb(${picture.rgb(...get(end + 1))})`);
    }
    return faults.slice(0, 12);
}

test('at a device pixel ratio of 2 the lines are crisp and the dots 2 x 2 device pixels', { timeout: testTimeout }, async () => {
    await withSession({ deviceScaleFactor: 2 }, async ({ page }) => {
        await openPage({ page });
        const frame = worldFrame(847, 630);
        const picture = await assertFigure(page, frame, startTriangle, 'start picture at ratio 2');
        assert.equal(picture.width, 2 * 847);
        assert.deepEqual(gridFaults(picture, frame, startTriangle, await controlRects(page)), [], 'grid of 2 x 2 dots');

        // The middles of side 1-2 (vertical, green) and side 2-3 (horizontal, blue), clear of
        // the corners where other squares' edges meet them.
        const green = runsAcross(picture, 'green', {
            vertical: true, at: 2 * frame.cssX(-4), from: Math.ceil(2 * frame.cssY(2)), to: Math.floor(2 * frame.cssY(-1)),
        });
        const blue = runsAcross(picture, 'blue', {
            vertical: false, at: 2 * frame.cssY(-2), from: Math.ceil(2 * frame.cssX(-3)), to: Math.floor(2 * frame.cssX(2)),
        });
        assert.deepEqual([...green, ...blue], []);
    });
});

test('a client area of no width reports the resize and loses nothing', { timeout: testTimeout }, async () => {
    await withSession({ expectedProblems: [/^console error: pythagoras: Resize: ./] }, async (session) => {
        const { page } = session;
        const resizeErrors = () => session.problems.filter((p) => p.includes('pythagoras: Resize:')).length;
        const waitForResizeErrors = (count) => waitUntil(() => resizeErrors() >= count,
            () => `console error "pythagoras: Resize: ..." number ${count} for a width of 0; console: ${JSON.stringify(session.problems)}`);
        const setWidth = (width) => page.evaluate((w) => {
            document.querySelector('iframe').style.width = `${w}px`;
        }, width);

        const content = await openInFrame(session, 'left: 0; top: 0; width: 0; height: 630px');
        // Where the report at start comes before anyone can listen, the second is the first heard.
        const heardAtStart = consoleHeardFromStart ? 1 : 0;
        if (heardAtStart)
            await waitForResizeErrors(1);

        const frame = worldFrame(847, 630);
        await setWidth(847);
        await waitForReady(content);
        await assertFigure(page, frame, startTriangle, 'widened from no width at start', { content });

        const dragged = [[2, 5], startTriangle[1], startTriangle[2]];
        await mouseDrag(page, [frame.css(startTriangle[0]), frame.css(dragged[0])]);
        await assertFigure(page, frame, dragged, 'dragged in the frame', { content });

        await setWidth(0);
        await waitForResizeErrors(heardAtStart + 1);
        await setWidth(847);
        await content.waitForFunction(() => document.documentElement.clientWidth === 847, { timeout: stepTimeout });
        await settle(content);
        await assertFigure(page, frame, dragged, 'widened again', { content });
    });
});
