// The page in Qt WebEngine 5.15, whose Chromium 87 is the oldest engine a test here can drive:
// it starts, shows the start picture with its controls in place, a drag with real mouse
// events through Qt carries vertex 1, and a click on Check1 shows the red square's area, with
// nothing on the console. Qt WebEngine has no
// automation protocol; lib/qtwebengine.py holds the page, drags and saves what it showed.
//
//     node --test-reporter=tap qtwebengine.mjs     (exit status 77: no PyQt5 WebEngine here)

import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { pageFile } from './lib/browser.mjs';
import { squares, startTriangle, worldFrame } from './lib/figure.mjs';
import { assertPictureShows, hiddenByControls, pictureOfPng, textRect } from './lib/picture.mjs';
import { startXServer } from './lib/xserver.mjs';

// Debian's Python, which holds python3-pyqt5.qtwebengine, whatever python3 comes first on PATH.
const python = '/usr/bin/python3';
const driver = path.join(path.dirname(fileURLToPath(import.meta.url)), 'lib', 'qtwebengine.py');
const runTimeout = 60_000;

try {
    execFileSync(python, ['-c', 'import PyQt5.QtWebEngineWidgets'], { stdio: 'ignore' });
} catch {
    console.log('skipped: missing python3-pyqt5.qtwebengine');
    process.exit(77);
}

const frame = worldFrame(847, 630);
const press = frame.css([-3.7, 3.2]);
const via = frame.css([-7, 6]);
const to = frame.css([-2, 6]);

test('in Qt WebEngine 5.15 the page starts, shows its start picture, follows a drag of vertex 1 and shows an area', { timeout: 2 * runTimeout }, async () => {
    const output = fs.mkdtempSync(path.join(os.tmpdir(), 'pythagoras-qtwebengine-'));
    const { server, display } = await startXServer();
    try {
        await promisify(execFile)(python, [driver, pageFile(), output, ...[press, via, to].map((p) => p.join(','))], {
            timeout: runTimeout,
            env: {
                ...process.env, DISPLAY: display, HOME: output, XDG_RUNTIME_DIR: output, NO_AT_BRIDGE: '1',
                // Chromium's sandbox cannot start as root, and Xvfb has no GPU.
                QTWEBENGINE_CHROMIUM_FLAGS: `--disable-gpu${process.getuid?.() === 0 ? ' --no-sandbox' : ''}`,
            },
        });
        const facts = JSON.parse(fs.readFileSync(path.join(output, 'facts.json'), 'utf8'));
        assert.match(facts.userAgent, /Chrome\/87\./, 'the engine is Chromium 87');
        assert.deepEqual(facts.console, [], 'nothing on the console');
        assert.ok(facts.figureName?.includes('三角形'), `the figure's name is ${facts.figureName}`);
        assert.deepEqual(facts.controls.map(([left, top]) => [left, top]), [[8, 8], [8, 48], [8, 80], [8, 112], [8, 144]],
            'the controls at their places');
        const hidden = hiddenByControls(facts.controls);
        const picture = (name) => pictureOfPng(fs.readFileSync(path.join(output, name)), facts.devicePixelRatio);
        assertPictureShows(picture('start.png'), frame, startTriangle, 'start picture', { hidden });
        const dragged = [[-2, 6], startTriangle[1], startTriangle[2]];
        const before = picture('dragged.png');
        assertPictureShows(before, frame, dragged, 'vertex 1 dragged to (-2, 6)', { hidden });

        // The area text on its place, and the figure right around it.
        const area = textRect(frame, squares(dragged).texts.Check1.corner);
        const ticked = picture('ticked.png');
        assertPictureShows(ticked, frame, dragged, 'Check1 ticked', { hidden: [...hidden, area] });
        let ink = 0;
        for (let y = Math.ceil(area[1]); y < area[3]; ++y)
            for (let x = Math.ceil(area[0]); x < area[2]; ++x)
                ink += ticked.rgb(x, y).every((v, i) => v < 128 && v !== before.rgb(x, y)[i]) ? 1 : 0;
        // Two digits of 53 pixels have far more ink than this.
        assert.ok(ink > 150, `${ink} dark pixels where the area ${squares(dragged).texts.Check1.text} stands`);
    } finally {
        server.kill();
        fs.rmSync(output, { recursive: true, force: true });
    }
});
