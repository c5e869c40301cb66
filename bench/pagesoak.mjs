// A soak of the page in Chromium: real input through the devtools protocol (drags with every
// button, a finger's drags, box clicks) and changes of the viewport's size and ratio, with the
// triangle and the boxes checked against a model of the program's rules every 50 operations,
// and the picture against the figure those call for at ten checkpoints.
//
//   node bench/pagesoak.mjs BUILD_DIR [EVENTS] [SEED]
//
// Prints the events sent, the divergences from the model, the canvases the browser lost and
// came back, the JS heap and the console's complaints, and exits non-zero on any divergence,
// wrong picture or complaint. CHECK_EVERY=N checks the state every N operations instead;
// SOAK_DEBUG=1 prints the operations before a divergence.

import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [buildDir, eventsArgument = '1000000', seedArgument = '1'] = process.argv.slice(2);
if (!buildDir) {
    console.error('usage: node bench/pagesoak.mjs BUILD_DIR [EVENTS] [SEED]');
    process.exit(2);
}
process.env.PYTHAGORAS_PAGE = path.resolve(buildDir, 'pythagoras.html');
process.env.PYTHAGORAS_BROWSER = 'chromium';

const lib = path.join(here, '..', 'tests', 'web', 'lib');
const { Session, openPage, settle } = await import(path.join(lib, 'browser.mjs'));
const { clientArea, squares, startTriangle } = await import(path.join(lib, 'figure.mjs'));
const { assertFigure } = await import(path.join(lib, 'picture.mjs'));

const targetEvents = Number(eventsArgument);
const checkEvery = Number(process.env.CHECK_EVERY ?? 50);
const pictureCheckpoints = 10;

// A small generator of its own, so that a seed gives the same run again.
let state = Number(seedArgument) >>> 0 || 1;
function random() {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) / 4294967296;
}
const pick = (items) => items[Math.floor(random() * items.length)];

const viewports = [
    { width: 847, height: 630, deviceScaleFactor: 1 },
    { width: 600, height: 600, deviceScaleFactor: 1 },
    { width: 1024, height: 768, deviceScaleFactor: 1 },
    { width: 1366, height: 657, deviceScaleFactor: 1 },
    { width: 847, height: 630, deviceScaleFactor: 2 },
    { width: 768, height: 1024, deviceScaleFactor: 1.5 },
];
const buttons = { left: 1, right: 2, middle: 4, back: 8, forward: 16 };

/// The program's rules, as the page must keep them.
class Model {
    constructor() {
        this.vertices = startTriangle.map((p) => [...p]);
        this.dragging = 0;
        this.boxes = [false, false, false];
    }

    /// The pointer in world units, as the page narrows it; null where a rule would stand on a
    /// boundary (a distance of exactly 1, a coordinate halfway between grid points) within
    /// what the page's own rounding could tip either way.
    world(frame, [x, y]) {
        const point = [Math.fround(frame.worldX(x)), Math.fround(frame.worldY(y))];
        const near = (v) => Math.abs(v - Math.round(v)) < 1e-3;
        if (point.some((v) => near(v + 0.5)))
            return null;
        for (const [vx, vy] of this.vertices)
            if (Math.abs(Math.hypot(point[0] - vx, point[1] - vy) - 1) < 1e-3)
                return null;
        return point;
    }

    press(point) {
        if (this.dragging) {
            this.dragging = 0;
            return;
        }
        const k = this.vertices.findIndex(([vx, vy]) => Math.hypot(point[0] - vx, point[1] - vy) < 1);
        if (k >= 0) {
            this.vertices[k] = point.map((v) => Math.floor(v + 0.5));
            this.dragging = k + 1;
        }
    }

    move(point) {
        if (!this.dragging)
            return;
        const [vx, vy] = this.vertices[this.dragging - 1];
        if (Math.hypot(point[0] - vx, point[1] - vy) > 1)
            this.vertices[this.dragging - 1] = point.map((v) => Math.floor(v + 0.5));
    }
}

const session = await Session.open(viewports[0]);
const { page } = session;
const protocol = await page.createCDPSession();
const model = new Model();
let viewport = viewports[0];
let area = clientArea(viewport.width, viewport.height, viewport.deviceScaleFactor);
let sent = 0;
let operations = 0;
let lastOperation = '';
let lastDetail = [];
const recent = [];
// The protocol's answers, awaited once an operation's events are all sent: a mouse sends its
// events without waiting for the page to handle each one.
let pending = [];
const flush = async () => {
    await Promise.all(pending);
    pending = [];
};
let divergences = 0;
let lateWords = 0;
let resizes = 0;
let wrongPictures = 0;
const firstDivergences = [];

const mouse = (type, [x, y], button, held) => {
    ++sent;
    pending.push(protocol.send('Input.dispatchMouseEvent', { type, x, y, button, buttons: held, clickCount: type === 'mouseMoved' ? 0 : 1 }));
};
const touch = (type, points) => {
    ++sent;
    pending.push(protocol.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y]) => ({ x, y })) }));
};

// A browser gives a touch to a control that it falls near, not only on: a finger's press
// keeps this far from the controls, in the program's pixels.
const touchNearControl = 16;

/// A place in the viewport, near a vertex most of the time, where the rules stand clear, and
/// at least `margin` of the program's pixels from the controls.
function place(nearVertex, margin = 0) {
    for (let attempt = 0; ; ++attempt) {
        let point;
        // Vertices a resize left outside the client area are not near any place in it.
        if (nearVertex && attempt < 100) {
            const [vx, vy] = pick(model.vertices);
            point = area.frame.css([vx + (random() - 0.5) * 2.4, vy + (random() - 0.5) * 2.4]);
        } else {
            point = [random() * viewport.width, random() * viewport.height];
        }
        // On a whole CSS pixel, as a mouse's events come; inside the client area, off the
        // controls, and inside the viewport.
        point = point.map(Math.round);
        const [x, y] = point;
        const client = x >= area.left + 1 && x < area.left + area.width - 1 && y >= 1 && y < area.height - 1;
        // Off the title (431 x 21 at (8, 8)) and the column of the instruction and the boxes.
        const [cx, cy] = [(x - area.left) / area.scale, y / area.scale];
        const offControls = !(cx < 445 + margin && cy < 34 + margin) && !(cx < 140 + margin && cy < 175 + margin);
        const world = client && offControls ? model.world(area.frame, point) : null;
        if (world)
            return { point, world };
    }
}

async function drag() {
    const button = pick(Object.keys(buttons));
    const press = place(random() < 0.8);
    lastDetail = [button, press.world];
    mouse('mousePressed', press.point, button, buttons[button]);
    model.press(press.world);
    const moves = 1 + Math.floor(random() * 20);
    for (let i = 0; i < moves; ++i) {
        const to = place(random() < 0.5);
        mouse('mouseMoved', to.point, button, buttons[button]);
        model.move(to.world);
        lastDetail.push(to.world);
    }
    const end = place(false);
    mouse('mouseMoved', end.point, button, buttons[button]);
    model.move(end.world);
    mouse('mouseReleased', end.point, button, 0);
    model.dragging = 0;
}

async function fingerDrag() {
    const press = place(true, touchNearControl);
    touch('touchStart', [press.point]);
    model.press(press.world);
    const moves = 1 + Math.floor(random() * 10);
    let last = press;
    for (let i = 0; i < moves; ++i) {
        last = place(random() < 0.5);
        touch('touchMove', [last.point]);
        model.move(last.world);
    }
    touch('touchEnd', []);
    model.dragging = 0;
}

async function boxClick() {
    const box = Math.floor(random() * 3);
    const [x, y] = [area.left + (8 + 6) * area.scale, (80 + 32 * box + 12) * area.scale];
    mouse('mouseMoved', [x, y], 'none', 0);
    mouse('mousePressed', [x, y], 'left', 1);
    mouse('mouseReleased', [x, y], 'left', 0);
    model.boxes[box] = !model.boxes[box];
}

async function resize() {
    await flush();
    viewport = pick(viewports);
    await page.setViewport(viewport);
    area = clientArea(viewport.width, viewport.height, viewport.deviceScaleFactor);
    // A ratio reaches the page's media queries with a composited frame.
    await settle(page);
    await page.screenshot({ clip: { x: 0, y: 0, width: 1, height: 1 } });
    const device = Math.round(area.width * viewport.deviceScaleFactor);
    try {
        await page.waitForFunction((w) => document.getElementById('persistent').width === w, { timeout: 15_000 }, device);
    } catch (error) {
        // A page that did not follow its viewport is a divergence, and the run goes on.
        const actual = await page.evaluate(() => [document.getElementById('persistent').width, innerWidth, innerHeight, devicePixelRatio]);
        ++divergences;
        if (firstDivergences.length < 5)
            firstDivergences.push({ operation: operations, viewport, expectedCanvasWidth: device, canvasWidthAndViewport: actual, error: String(error) });
    }
    model.dragging = 0;
    ++resizes;
}

/// The triangle and the boxes as the page tells a screen reader of them, once the words have
/// caught up with the figure.
async function pageState() {
    await new Promise((resolve) => setTimeout(resolve, 300));
    return page.evaluate(() => ({
        vertices: [...document.querySelectorAll('#figureParts > li')].slice(0, 3).map((item) => item.textContent.match(/\((-?[\d.]+), (-?[\d.]+)\)/).slice(1).map(Number)),
        boxes: ['Check1', 'Check2', 'Check3'].map((id) => document.querySelector(`#${id} input`).checked),
    }));
}

async function checkState() {
    const expected = { vertices: model.vertices, boxes: model.boxes };
    let actual = await pageState();
    // The words follow the figure a quarter of a second after its last change, by a timer
    // that a busy page may run late: a second reading a second later tells late words from a
    // page that broke the rules, and they are counted apart.
    if (JSON.stringify(actual) !== JSON.stringify(expected)) {
        await new Promise((resolve) => setTimeout(resolve, 1000));
        actual = await pageState();
        if (JSON.stringify(actual) === JSON.stringify(expected))
            ++lateWords;
    }
    if (JSON.stringify(actual) !== JSON.stringify(expected)) {
        ++divergences;
        if (process.env.SOAK_DEBUG)
            console.log(recent.slice(-60).join('\n'), JSON.stringify({ operation: operations, actual, expected }));
        if (firstDivergences.length < 5)
            firstDivergences.push(JSON.parse(JSON.stringify({ operation: operations, last: lastOperation, actual, expected })));
        // Carry on from what the page holds.
        model.vertices = actual.vertices;
        model.boxes = actual.boxes;
    }
}

async function checkPicture(what) {
    const texts = squares(model.vertices).texts;
    // Where each area shown may draw: its digits at about 31 CSS pixels each at 40 points.
    const exclude = ['Check1', 'Check2', 'Check3'].filter((_, i) => model.boxes[i]).map((box) => {
        const [x, y] = area.frame.css(texts[box].corner);
        return [x - 8 * area.scale, y - 4 * area.scale, x + (8 + 31 * texts[box].text.length) * area.scale, y + 72 * area.scale];
    });
    try {
        await assertFigure(page, area.frame, model.vertices, what, { exclude });
    } catch (error) {
        ++wrongPictures;
        console.log(`${what}: ${error.message.split('\n').slice(0, 6).join(' | ')}`);
    }
}

const started = Date.now();
try {
    await openPage(session);
    await page.evaluate(() => {
        window.soakLost = 0;
        window.soakRestored = 0;
        for (const canvas of document.querySelectorAll('canvas')) {
            canvas.addEventListener('contextlost', () => ++window.soakLost);
            canvas.addEventListener('contextrestored', () => ++window.soakRestored);
        }
    });
    let nextPicture = targetEvents / pictureCheckpoints;
    while (sent < targetEvents) {
        const choice = random();
        const operation = choice < 0.75 ? drag : choice < 0.85 ? fingerDrag : choice < 0.995 ? boxClick : resize;
        lastOperation = operation.name;
        lastDetail = [];
        await operation();
        if (process.env.SOAK_DEBUG)
            recent.push(JSON.stringify({ operations, name: operation.name, viewport, before: model.vertices, detail: lastDetail }));
        await flush();
        ++operations;
        if (operations % checkEvery === 0)
            await checkState();
        if (sent >= nextPicture) {
            await checkState();
            await checkPicture(`checkpoint at ${sent} events`);
            // A long run says how far it has come.
            console.error(`pagesoak: ${sent} events, ${resizes} viewport changes, ${divergences} divergences, ${wrongPictures} wrong pictures`);
            nextPicture += targetEvents / pictureCheckpoints;
        }
    }
    await checkState();
    const memory = await page.evaluate(() => ({
        lost: window.soakLost,
        restored: window.soakRestored,
        heap: performance.memory?.usedJSHeapSize,
    }));
    const seconds = (Date.now() - started) / 1000;
    console.log(`${sent} events in ${operations} operations, ${resizes} viewport changes, ${seconds.toFixed(0)} s ` +
        `(${(sent / seconds).toFixed(0)} events/s), seed ${seedArgument}`);
    console.log(`words read before they were written (right a second later): ${lateWords}`);
    console.log(`divergences from the rules: ${divergences}${firstDivergences.length ? ' ' + JSON.stringify(firstDivergences) : ''}`);
    console.log(`wrong pictures: ${wrongPictures} of ${pictureCheckpoints}`);
    console.log(`contexts lost: ${memory.lost}, restored: ${memory.restored}; JS heap ${(memory.heap / 1e6).toFixed(2)} MB`);
    console.log(`console: ${JSON.stringify(session.problems.slice(0, 5))}${session.problems.length > 5 ? ` and ${session.problems.length - 5} more` : ''}`);
    process.exitCode = divergences || wrongPictures || session.problems.length ? 1 : 0;
} finally {
    await session.close();
}
