// The check boxes and labels: area texts by mouse and keyboard, and presses that belong to a
// control, never to a vertex under it.

import assert from 'node:assert/strict';
import test from 'node:test';
import { browserName, openPage, settle, withSession } from './lib/browser.mjs';
import { startTriangle, worldFrame } from './lib/figure.mjs';
import { mouseDrag } from './lib/input.mjs';
import { assertFigure, controlRects, screenshot, textRect } from './lib/picture.mjs';

const testTimeout = 120_000;
const frame = worldFrame(847, 630);

const inside = ([l, t, r, b], x, y) => x >= l && x < r && y >= t && y < b;

/// Device pixels outside the controls where two pictures differ.
function changes(before, after, controls) {
    const changed = [];
    for (let y = 0; y < after.height; ++y)
        for (let x = 0; x < after.width; ++x) {
            if (controls.some((rect) => inside(rect, x + 0.5, y + 0.5)))
                continue;
            const a = before.rgb(x, y);
            const b = after.rgb(x, y);
            if (a.some((v, i) => v !== b[i]))
                changed.push({ x, y, rgb: b });
        }
    return changed;
}

const checkedBoxes = (page) => page.evaluate(() => [1, 2, 3].map((i) => document.querySelector(`#Check${i} input`).checked));

/// The area text of the box shows at its corner and nowhere else; ticked off, the picture is
/// as it was.
async function assertAreaText(page, before, { box, text, corner }) {
    const controls = await controlRects(page);
    const after = await screenshot(page);
    const changed = changes(before, after, controls);
    const rect = textRect(frame, corner);
    const stray = changed.filter(({ x, y }) => !inside(rect, x + 0.5, y + 0.5));
    assert.deepEqual(stray.slice(0, 5), [], `${box}: the picture changed outside the text box of ${text}`);
    const dark = changed.filter(({ rgb }) => rgb.every((v) => v < 128));
    // Two digits of 53 pixels have far more ink than this.
    assert.ok(dark.length > 150, `${box}: ${dark.length} dark pixels for the text ${text}`);
    // The ink of a digit starts right of the text's corner by the glyph's side bearing (2 to
    // 5 pixels in the page's face) and below it by the room between the ascent and the top of
    // a digit (8 pixels); a text placed by its baseline would start 40 pixels higher.
    const [x0, y0] = frame.css(corner);
    const left = Math.min(...dark.map(({ x }) => x));
    const top = Math.min(...dark.map(({ y }) => y));
    assert.ok(left >= x0 - 1 && left <= x0 + 8, `${box}: ink starts at x ${left}, the corner is at ${x0.toFixed(1)}`);
    assert.ok(top >= y0 && top <= y0 + 14, `${box}: ink starts at y ${top}, the corner is at ${y0.toFixed(1)}`);
    await assertFigure(page, frame, startTriangle, `figure with the text ${text}`, { exclude: [rect] });
}

// Check1 belongs to the red square on side 3-1, Check2 to the green on 1-2, Check3 to the blue on 2-3.
const areaTexts = [
    { box: 'Check1', text: '74', corner: [1, 5.1], checked: [true, false, false] },
    { box: 'Check2', text: '25', corner: [-7.5, 1.6], checked: [false, true, false] },
    { box: 'Check3', text: '49', corner: [-1.5, -4.4], checked: [false, false, true] },
];

for (const row of areaTexts) {
    test(`a click on ${row.box} shows the area ${row.text} and a second click takes it away`, { timeout: testTimeout }, async () => {
        await withSession({}, async ({ page }) => {
            await openPage({ page });
            const before = await screenshot(page);
            await page.click(`#${row.box} input`);
            await settle(page);
            assert.deepEqual(await checkedBoxes(page), row.checked);
            await assertAreaText(page, before, row);

            await page.click(`#${row.box} input`);
            await settle(page);
            assert.deepEqual(await checkedBoxes(page), [false, false, false]);
            const changed = changes(before, await screenshot(page), await controlRects(page));
            assert.deepEqual(changed.slice(0, 5), [], 'ticked off, the picture is as at start');
        });
    });
}

// Firefox before 116 measures no font box of a text, and the page places the texts by the
// face's own ascent instead. Only the automation protocols can change the engine before the
// page's script runs; classic WebDriver cannot.
test('where the engine measures no font box, the area text stands at its place', {
    timeout: testTimeout,
    skip: browserName === 'webkit' && 'classic WebDriver runs no script before the page\'s own',
}, async () => {
    await withSession({}, async ({ page }) => {
        await page.evaluateOnNewDocument(() => {
            Object.defineProperty(TextMetrics.prototype, 'fontBoundingBoxAscent', { get: () => undefined });
        });
        await openPage({ page });
        const before = await screenshot(page);
        await page.click(`#${areaTexts[0].box} input`);
        await settle(page);
        await assertAreaText(page, before, areaTexts[0]);
    });
});

test('the focus starts on Check1, Tab goes to Check2 and Check3, Space ticks the focused box', { timeout: testTimeout }, async () => {
    await withSession({}, async ({ page }) => {
        await openPage({ page });
        const focused = () => page.evaluate(() => {
            const box = document.activeElement?.closest('label');
            return document.activeElement?.matches('input[type=checkbox]') && box ? box.id : document.activeElement?.tagName;
        });
        assert.equal(await focused(), 'Check1');
        const before = await screenshot(page);
        await page.keyboard.press('Tab');
        assert.equal(await focused(), 'Check2');
        await page.keyboard.press('Tab');
        assert.equal(await focused(), 'Check3');
        await page.keyboard.press(' ');
        await settle(page);
        assert.deepEqual(await checkedBoxes(page), [false, false, true]);
        await assertAreaText(page, before, areaTexts[2]);
    });
});

// A vertex put at a grid point under a control (or, for Label1, just below it), then a press
// on the control within 1 unit of the vertex and a drag to (5, 5): the control keeps the press.
const underControls = [
    { control: 'Label1', vertex: [-12, 10], press: (v) => [frame.cssX(v[0]), 18] },
    { control: 'Label2', vertex: [-12, 9], press: (v) => frame.css(v) },
    { control: 'Check1', vertex: [-12, 8], press: (v) => frame.css(v) },
    { control: 'Check2', vertex: [-12, 7], press: (v) => frame.css(v) },
    { control: 'Check3', vertex: [-12, 6], press: (v) => frame.css(v) },
];

for (const { control, vertex, press } of underControls) {
    test(`a press on ${control} over a vertex within reach picks no vertex`, { timeout: testTimeout }, async () => {
        await withSession({}, async ({ page }) => {
            await openPage({ page });
            const [x, y] = press(vertex);
            const hit = await page.evaluate((px, py) => document.elementFromPoint(px, py)?.closest('[id]')?.id, x, y);
            assert.equal(hit, control, `the press point (${x.toFixed(1)}, ${y.toFixed(1)}) lies on ${control}`);
            assert.ok(Math.hypot(frame.worldX(x) - vertex[0], frame.worldY(y) - vertex[1]) < 1, 'within reach of the vertex');

            const triangle = [vertex, startTriangle[1], startTriangle[2]];
            await mouseDrag(page, [frame.css(startTriangle[0]), frame.css(vertex)]);
            assert.deepEqual(await checkedBoxes(page), [false, false, false], 'a drag that ends over a control ticks nothing');
            const before = await assertFigure(page, frame, triangle, `vertex 1 dragged under ${control}`);

            await mouseDrag(page, [[x, y], frame.css([5, 5])]);
            const changed = changes(before, await screenshot(page), await controlRects(page));
            assert.deepEqual(changed.slice(0, 5), [], 'the figure did not change');
            assert.deepEqual(await checkedBoxes(page), [false, false, false], 'a press that moved off the box ticks nothing');
        });
    });
}
