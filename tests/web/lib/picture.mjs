// What the user sees: the page's screenshot, decoded, compared pixel by pixel with the
// figure that the world frame and the triangle call for.

import assert from 'node:assert/strict';
import { PNG } from 'pngjs';
import { colours, distanceToSegment, squares } from './figure.mjs';
import { settle, stepTimeout, withTimeout } from './browser.mjs';

const penWidth = 10;

class Picture {
    constructor(png, dpr) {
        this.width = png.width;
        this.height = png.height;
        this.data = png.data;
        this.dpr = dpr;
    }

    rgb(x, y) {
        const i = 4 * (y * this.width + x);
        return [this.data[i], this.data[i + 1], this.data[i + 2]];
    }

    is(x, y, [r, g, b]) {
        const i = 4 * (y * this.width + x);
        return this.data[i] === r && this.data[i + 1] === g && this.data[i + 2] === b;
    }
}

/// The viewport as shown, at device pixels.
export async function screenshot(page) {
    await settle(page);
    const dpr = await page.evaluate(() => devicePixelRatio);
    const bytes = await withTimeout(page.screenshot({ type: 'png' }), 'screenshot', stepTimeout);
    return pictureOfPng(Buffer.from(bytes), dpr);
}

/// The controls' CSS rectangles [left, top, right, bottom] with a margin for their focus
/// rings: the figure under them is hidden.
export const hiddenByControls = (rects) => rects.map(([left, top, right, bottom]) => [left - 3, top - 3, right + 3, bottom + 3]);

/// The page's controls as the figure's check sees them.
export async function controlRects(frame) {
    return hiddenByControls(await frame.evaluate(() => ['Label1', 'Label2', 'Check1', 'Check2', 'Check3'].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];
    })));
}

/// Where an area text may draw, in CSS pixels, from its top-left corner: two digits of a
/// 53.3-pixel face, with room for the face's side bearings and descent.
export function textRect(frame, corner) {
    const [x, y] = frame.css(corner);
    return [x - 2, y - 2, x + 66, y + 72];
}

const inside = (rects, x, y) => rects.some(([l, t, r, b]) => x >= l && x < r && y >= t && y < b);

const name = (rgb) => Object.entries(colours).find(([, c]) => c.every((v, i) => v === rgb[i]))?.[0] ?? `rgb(${rgb})`;

/// Every device pixel of the picture against the figure: within the pen of the last edge that
/// covers it, that edge's colour exactly; elsewhere white, or black on a grid line. Pixels
/// within one device pixel of a pen's boundary, and those under the controls or the given
/// CSS rectangles, are not judged. The frame's viewport is placed at origin (CSS) in the picture.
function figureFaults(picture, frame, triangle, { exclude = [], origin = [0, 0] } = {}) {
    const { dpr } = picture;
    const radius = penWidth * frame.scale / 2;
    const margin = 1 / dpr;
    const dot = dotSize(picture, frame);
    const edges = squares(triangle).edges.map(({ a, b, colour }) => ({ a: frame.css(a), b: frame.css(b), colour }));
    const gridX = [];
    for (let x = Math.floor(-15); x <= 15; ++x)
        gridX.push(frame.cssX(x));
    const gridY = [];
    for (let y = Math.floor(-frame.top); y <= Math.floor(frame.top); ++y)
        gridY.push(frame.cssY(y));
    const nearGrid = (value, lines) => lines.some((line) => Math.abs(value - line) <= (dot + 1) / dpr);
    const faults = [];
    const [left, top] = [Math.round((origin[0] + frame.left) * dpr), Math.round(origin[1] * dpr)];
    const [right, bottom] = [left + Math.round(frame.width * frame.scale * dpr), top + Math.round(frame.height * frame.scale * dpr)];
    for (let py = top; py < Math.min(bottom, picture.height); ++py) {
        for (let px = left; px < Math.min(right, picture.width); ++px) {
            const x = (px + 0.5) / dpr - origin[0];
            const y = (py + 0.5) / dpr - origin[1];
            if (inside(exclude, x, y))
                continue;
            let expected = null;
            let unsure = false;
            for (const edge of edges) {
                const d = distanceToSegment([x, y], edge.a, edge.b);
                if (d <= radius - margin) {
                    expected = edge.colour;
                    unsure = false;
                } else if (d < radius + margin) {
                    unsure = true;
                }
            }
            if (unsure)
                continue;
            const actual = picture.rgb(px, py);
            let fine;
            if (expected)
                fine = picture.is(px, py, colours[expected]);
            else if (nearGrid(x, gridX) || nearGrid(y, gridY))
                fine = picture.is(px, py, colours.white) || picture.is(px, py, colours.black);
            else
                fine = picture.is(px, py, colours.white);
            if (!fine)
                faults.push({ px, py, expected: expected ?? 'background', actual: name(actual), world: [frame.worldX(x), frame.worldY(y)] });
        }
    }
    return faults;
}

function describeFaults(faults, what) {
    const shown = faults.slice(0, 12).map(({ px, py, expected, actual, world }) =>
        `  device (${px}, ${py}) world (${world[0].toFixed(2)}, ${world[1].toFixed(2)}): expected ${expected}, got ${actual}`);
    return `${what}: ${faults.length} pixels wrong\n${shown.join('\n')}`;
}

/// A grid dot's side in device pixels: a whole number of them for each of the program's pixels.
const dotSize = (picture, frame) => Math.max(1, Math.round(picture.dpr * frame.scale));

/// The dotted grid line of world coordinate `value` on the axis: one run of `dot` black
/// columns (or rows) near its place, black exactly where (along mod 3 dot) < dot counted from
/// the client area's edge, in the stretches where nothing else is drawn. `clean(along)` tells
/// those stretches; `start` and `end` are the client area's, in device pixels along the line.
function gridLineFaults(picture, { vertical, place, clean, dot, start, end }) {
    const device = place * picture.dpr;
    const limit = vertical ? picture.width : picture.height;
    const length = Math.min(end, vertical ? picture.height : picture.width);
    const at = (across, along) => (vertical ? picture.rgb(across, along) : picture.rgb(along, across));
    const black = (rgb) => rgb.every((v) => v === 0);
    const candidates = [];
    for (let across = Math.floor(device - dot - 1); across <= Math.ceil(device + dot); ++across)
        if (across >= 0 && across < limit)
            candidates.push(across);
    const lines = candidates.filter((across) => {
        for (let along = start; along < length; ++along)
            if (clean(along) && black(at(across, along)))
                return true;
        return false;
    });
    const faults = [];
    const first = lines[0];
    if (lines.length !== dot || lines.some((across, i) => across !== first + i))
        return [`${vertical ? 'columns' : 'rows'} with dots near ${device.toFixed(2)}: [${lines}], expected ${dot} adjacent`];
    if (Math.abs(first + dot / 2 - device) > dot / 2 + 0.5)
        faults.push(`dots at ${vertical ? 'columns' : 'rows'} ${first}..${first + dot - 1}, the line is at ${device.toFixed(2)}`);
    for (const across of lines) {
        for (let along = start; along < length; ++along) {
            if (!clean(along))
                continue;
            const shouldBeBlack = (along - start) % (3 * dot) < dot;
            const rgb = at(across, along);
            if (shouldBeBlack !== black(rgb) || (!shouldBeBlack && !rgb.every((v) => v === 255)))
                faults.push(`${vertical ? 'column' : 'row'} ${across} at ${along}: ${name(rgb)}, expected ${shouldBeBlack ? 'black' : 'white'}`);
        }
    }
    return faults.slice(0, 12);
}

/// The grid over the whole picture: every whole x and y of the world window, judged where
/// no figure, control or other grid line is near.
export function gridFaults(picture, frame, triangle, exclude) {
    const { dpr } = picture;
    const dot = dotSize(picture, frame);
    const edges = squares(triangle).edges.map(({ a, b }) => ({ a: frame.css(a), b: frame.css(b) }));
    const far = (x, y) => !inside(exclude, x, y) && edges.every(({ a, b }) => distanceToSegment([x, y], a, b) > penWidth * frame.scale / 2 + 2);
    const columns = [];
    for (let x = -15; x <= 15; ++x)
        columns.push(frame.cssX(x));
    const rows = [];
    for (let y = Math.floor(-frame.top); y <= Math.floor(frame.top); ++y)
        rows.push({ y, place: frame.cssY(y) });
    const awayFrom = (value, lines) => lines.every((line) => Math.abs(value - line) > 3 / dpr + 1);
    // The client area in device pixels of the picture.
    const [left, right] = [Math.round(frame.left * dpr), Math.round((frame.left + frame.width * frame.scale) * dpr)];
    const bottom = Math.round(frame.height * frame.scale * dpr);
    const faults = [];
    for (let x = -15; x <= 15; ++x) {
        const place = frame.cssX(x);
        // The right edge x = 15 lies just past the last column.
        if (Math.round(place * dpr) >= Math.min(right, picture.width))
            continue;
        const clean = (along) => {
            const y = (along + 0.5) / dpr;
            return awayFrom(y, rows.map((row) => row.place)) && far(place, y);
        };
        faults.push(...gridLineFaults(picture, { vertical: true, place, clean, dot, start: 0, end: bottom }).map((f) => `x = ${x}: ${f}`));
    }
    for (const { y, place } of rows) {
        // A line less than half a device pixel above the bottom edge falls just past it.
        if (Math.round(place * dpr) >= Math.min(bottom, picture.height))
            continue;
        const clean = (along) => {
            const x = (along + 0.5) / dpr;
            return awayFrom(x, columns) && far(x, place);
        };
        faults.push(...gridLineFaults(picture, { vertical: false, place, clean, dot, start: left, end: right }).map((f) => `y = ${y}: ${f}`));
    }
    return faults;
}

/// A picture that a browser saved as PNG, at the device pixel ratio given.
export function pictureOfPng(bytes, dpr) {
    return new Picture(PNG.sync.read(bytes), dpr);
}

/// The figure of the triangle in the picture, right on every pixel that the hidden CSS
/// rectangles leave visible.
export function assertPictureShows(picture, frame, triangle, what, { hidden, origin = [0, 0] }) {
    const faults = figureFaults(picture, frame, triangle, { exclude: hidden, origin });
    assert.equal(faults.length, 0, describeFaults(faults, what));
}

/// The figure of the triangle, right on every pixel that the controls (of content, the page
/// or the frame that holds them) and the given rectangles leave visible.
export async function assertFigure(page, frame, triangle, what, { exclude = [], origin = [0, 0], content = page } = {}) {
    const hidden = [...(await controlRects(content)), ...exclude];
    // An engine may still be putting a part of the page on the screen when the screenshot is
    // taken: WebKitGTK on a loaded machine once showed a few pixels of a square a moment late.
    // The picture is taken again, twice at most; a figure that stays wrong fails as before.
    for (let attempt = 1; ; ++attempt) {
        const picture = await screenshot(page);
        try {
            assertPictureShows(picture, frame, triangle, what, { hidden, origin });
            if (attempt > 1)
                console.log(`# ${what}: the figure was whole in screenshot ${attempt}`);
            return picture;
        } catch (error) {
            if (attempt === 3 || !(error instanceof assert.AssertionError))
                throw error;
            await new Promise((resolve) => setTimeout(resolve, 250));
        }
    }
}
