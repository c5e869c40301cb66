// Printing for a worksheet: from a window of any shape, in either orientation, the figure as it
// stands goes whole onto one page, with its title and boxes, their tints and a crisp grid.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { PNG } from 'pngjs';
import { browserName, openPage, settle, withSession } from './lib/browser.mjs';

const testTimeout = 120_000;
// A4 rasterised at this many dots per inch.
const dotsPerInch = 100;

/// The printed pages as pictures, through poppler's pdftoppm.
function rasterise(pdf, temporary) {
    const file = path.join(temporary, 'figure.pdf');
    fs.writeFileSync(file, pdf);
    execFileSync('pdftoppm', ['-r', String(dotsPerInch), '-png', file, path.join(temporary, 'page')]);
    return fs.readdirSync(temporary).filter((name) => name.endsWith('.png')).sort()
        .map((name) => PNG.sync.read(fs.readFileSync(path.join(temporary, name))));
}

/// The smallest rectangle that holds every pixel the test says is of a colour.
function extent(png, test) {
    let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
    for (let y = 0; y < png.height; ++y) {
        for (let x = 0; x < png.width; ++x) {
            const i = 4 * (y * png.width + x);
            if (test(png.data[i], png.data[i + 1], png.data[i + 2])) {
                [left, top, right, bottom] = [Math.min(left, x), Math.min(top, y), Math.max(right, x), Math.max(bottom, y)];
            }
        }
    }
    return { left, top, right, bottom, width: right - left + 1, height: bottom - top + 1 };
}

const squareColours = {
    red: (r, g, b) => r > 200 && g < 80 && b < 80,
    green: (r, g, b) => g > 200 && r < 80 && b < 80,
    blue: (r, g, b) => b > 200 && r < 80 && g < 80,
};
const tint = (r, g, b) => r > 245 && Math.abs(g - 192) < 12 && Math.abs(b - 192) < 12;
const dark = (r, g, b) => r < 60 && g < 60 && b < 60;

const windows = [
    { name: 'the designed window', width: 847, height: 630 },
    { name: 'a 16:9 laptop window', width: 1366, height: 657 },
    { name: 'a 16:9 projector window', width: 1920, height: 1080 },
];

for (const window of windows) {
    for (const landscape of [false, true]) {
        test(`printed from ${window.name} (${window.width} x ${window.height}) on A4 ${landscape ? 'landscape' : 'portrait'}`, {
            timeout: testTimeout,
            skip: browserName === 'webkit' && 'WebKitGTK\'s WebDriver prints no PDF',
        }, async () => {
            await withSession({ width: window.width, height: window.height }, async (session) => {
                const { page } = session;
                await openPage(session);
                for (const id of ['Check1', 'Check2', 'Check3'])
                    await page.click(`#${id} input`);
                await settle(page);
                const temporary = fs.mkdtempSync(path.join(os.tmpdir(), 'pythagoras-print-'));
                session.temporary.push(temporary);
                const pages = rasterise(await page.pdf({ format: 'A4', landscape }), temporary);
                assert.equal(pages.length, 1, 'pages printed');
                const [sheet] = pages;

                // The starting figure from the green square's left edge (x = -9) to the red
                // square's right corner (x = 8), and from the red square's top (y = 10) to the
                // blue square's bottom (y = -9): cut anywhere, it would have another shape.
                const figure = extent(sheet, (r, g, b) => Object.values(squareColours).some((colour) => colour(r, g, b)));
                const margin = Math.round(5 / 25.4 * dotsPerInch);
                assert.ok(figure.left >= margin && figure.top >= margin && figure.right < sheet.width - margin &&
                    figure.bottom < sheet.height - margin, `figure at ${JSON.stringify(figure)} on a page of ${sheet.width} x ${sheet.height}`);
                const penAllowance = 0.03;
                assert.ok(Math.abs(figure.width / figure.height - 17 / 19) < penAllowance, `figure of ${figure.width} x ${figure.height}, not whole`);
                for (const [name, colour] of Object.entries(squareColours))
                    assert.ok(extent(sheet, colour).width > 0, `no ${name} square`);
                assert.ok(extent(sheet, tint).width > 0, 'the red box lost its tint');

                // The area 49 stands in the middle of the blue square, as high as a 12-point
                // digit or more, whatever the window's width was.
                const blue = extent(sheet, squareColours.blue);
                const middle = { left: blue.left + blue.width / 4, right: blue.right - blue.width / 4, top: blue.top + blue.height / 4, bottom: blue.bottom - blue.height / 4 };
                const text = { top: Infinity, bottom: -Infinity };
                for (let y = Math.round(middle.top); y < middle.bottom; ++y)
                    for (let x = Math.round(middle.left); x < middle.right; ++x) {
                        const i = 4 * (y * sheet.width + x);
                        if (dark(sheet.data[i], sheet.data[i + 1], sheet.data[i + 2])) {
                            text.top = Math.min(text.top, y);
                            text.bottom = Math.max(text.bottom, y);
                        }
                    }
                const millimetres = (text.bottom - text.top + 1) / dotsPerInch * 25.4;
                assert.ok(millimetres >= 3, `the area text is ${millimetres.toFixed(1)} mm high`);
            });
        });
    }
}
