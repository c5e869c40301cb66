// The page never loses the figure to its browser: a drawing call that the browser refuses is
// the runtime's error for that operation, reported once, and the page goes on.

import assert from 'node:assert/strict';
import test from 'node:test';
import { openPage, settle, withSession } from './lib/browser.mjs';
import { clientArea, startTriangle } from './lib/figure.mjs';
import { assertFigure, textRect } from './lib/picture.mjs';
import { squares } from './lib/figure.mjs';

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
