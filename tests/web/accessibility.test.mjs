// What a screen reader finds in the page: the figure as an image with a name and a
// description, the description a polite live region that follows drags, boxes and resizes a
// moment later, the vertices and squares as a list to walk, and each box described as the
// desktop's box is. A square's area is in the words only while its box prints it. The page's
// ARIA is read from the DOM in every browser, and Chromium's accessibility tree too, which is
// what a screen reader gets.

import assert from 'node:assert/strict';
import test from 'node:test';
import { browserName, openInFrame, openPage, settle, stepTimeout, waitForReady, withSession } from './lib/browser.mjs';
import { squares, startTriangle, worldFrame } from './lib/figure.mjs';
import { screenshot } from './lib/picture.mjs';

const testTimeout = 120_000;
const frame = worldFrame(847, 630);

// The squares in the order the figure draws them, which the list keeps.
const squareNames = [
    { box: 'Check3', colour: '青', side: '2-3' },
    { box: 'Check2', colour: '緑', side: '1-2' },
    { box: 'Check1', colour: '赤', side: '3-1' },
];
const boxCaptions = { Check1: '赤の正方形', Check2: '緑の正方形', Check3: '青の正方形' };

/// What the words must say of a triangle in a world window with some boxes ticked: each
/// vertex's grid point, and whether it lies outside the window; each square's colour and side,
/// and its area as printed while its box is ticked, else that its area is not shown.
function expectedWords(world, triangle, ticked = []) {
    const { texts } = squares(triangle);
    return {
        vertices: triangle.map(([x, y], i) => ({
            parts: [`頂点${i + 1} (${x}, ${y})`],
            outside: x < -15 || x > 15 || y < -world.top || y > world.top,
        })),
        squares: squareNames.map(({ box, colour, side }) => ({
            box,
            parts: [`${colour}の正方形`, `辺${side}`, ...(ticked.includes(box) ? [`面積${texts[box].text}`, '表示中'] : ['面積は非表示'])],
        })),
    };
}

/// The words as the page's ARIA attributes give them: the figure's role, name and the text
/// of what describes it, that element's live region settings, the list's items in order, and
/// each box with the text of what describes it. Each element that a screen reader must reach
/// is checked to be rendered, out of any aria-hidden and out of the figure, whose children an
/// img hides.
function ariaWords(content) {
    return content.evaluate(() => {
        const figure = document.getElementById('persistent').parentElement;
        const describedBy = (element) => (element.getAttribute('aria-describedby') ?? '').split(/\s+/).filter(Boolean)
            .map((id) => document.getElementById(id));
        const unreachable = (element) => !element || element.getClientRects().length === 0
            || getComputedStyle(element).visibility !== 'visible' || element.closest('[aria-hidden="true"], [role="img"]') !== null;
        const [description] = describedBy(figure);
        const items = [...document.querySelectorAll('ul > li')];
        const boxes = [...document.querySelectorAll('input[type="checkbox"]')];
        return {
            figure: {
                role: figure.getAttribute('role'),
                name: figure.getAttribute('aria-label'),
                description: describedBy(figure).map((element) => element?.textContent).join(' '),
            },
            live: { politeness: description?.getAttribute('aria-live'), text: description?.textContent },
            items: items.map((item) => item.textContent),
            boxes: boxes.map((box) => ({
                id: box.closest('label').id,
                name: box.closest('label').textContent,
                description: describedBy(box).map((element) => element?.textContent).join(' '),
            })),
            unreachable: [description, ...items].filter(unreachable).map((element) => element?.outerHTML ?? 'none'),
        };
    });
}

/// The same from Chromium's accessibility tree, the figure found as the canvases' container.
async function treeWords(page) {
    const cdp = await page.createCDPSession();
    let nodes;
    let figureNode;
    try {
        ({ nodes } = await cdp.send('Accessibility.getFullAXTree'));
        const { root } = await cdp.send('DOM.getDocument');
        const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: ':has(> #persistent)' });
        ({ node: figureNode } = await cdp.send('DOM.describeNode', { nodeId }));
    } finally {
        await cdp.detach();
    }
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const shown = nodes.filter((node) => !node.ignored);
    const role = (node) => node.role?.value;
    const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
    const text = (node) => (role(node) === 'StaticText' ? node.name.value
        : (node.childIds ?? []).map((id) => byId.get(id)).filter((child) => child && !child.ignored && role(child) !== 'ListMarker').map(text).join(''));
    const figure = shown.find((node) => node.backendDOMNodeId === figureNode.backendNodeId);
    const regions = shown.filter((node) => property(node, 'live') !== undefined);
    const lists = shown.filter((node) => role(node) === 'list');
    assert.ok(figure, 'the figure is in the tree');
    assert.deepEqual([regions.length, lists.length], [1, 1], 'one live region and one list in the tree');
    const listItems = lists[0].childIds.map((id) => byId.get(id)).filter((node) => role(node) === 'listitem');
    return {
        // Chromium's name for the role img.
        figure: { role: role(figure) === 'image' ? 'img' : role(figure), name: figure.name?.value, description: figure.description?.value },
        live: { politeness: property(regions[0], 'live'), text: text(regions[0]) },
        items: listItems.map(text),
        boxes: shown.filter((node) => role(node) === 'checkbox').map((node) => ({
            id: Object.keys(boxCaptions).find((id) => boxCaptions[id] === node.name?.value),
            name: node.name?.value,
            description: node.description?.value,
        })),
        unreachable: [],
    };
}

function assertWords(words, expected, what) {
    const { figure, live, items, boxes, unreachable } = words;
    assert.deepEqual(unreachable, [], `${what}: out of a screen reader's reach`);
    assert.equal(figure.role, 'img', `${what}: the figure's role`);
    assert.ok(figure.name?.includes('三角形') && figure.name.includes('正方形'), `${what}: the figure's name is ${figure.name}`);
    assert.deepEqual(live, { politeness: 'polite', text: figure.description }, `${what}: the description is a polite live region`);

    const parts = [...expected.vertices, ...expected.squares];
    assert.equal(items.length, parts.length, `${what}: the list has a vertex or square in each item: ${JSON.stringify(items)}`);
    parts.forEach(({ parts: said, outside }, i) => {
        for (const part of said)
            assert.ok(items[i].includes(part), `${what}: item ${i + 1} is "${items[i]}", without "${part}"`);
        if (outside !== undefined)
            assert.equal(items[i].includes('外'), outside, `${what}: item ${i + 1} is "${items[i]}", outside: ${outside}`);
        assert.ok(figure.description.includes(items[i]), `${what}: the description "${figure.description}" says nothing of "${items[i]}"`);
    });

    assert.deepEqual(boxes.map(({ id, name }) => [id, name]), Object.entries(boxCaptions), `${what}: the boxes`);
    for (const { box, parts: said } of expected.squares) {
        const { description } = boxes.find(({ id }) => id === box);
        assert.ok(description?.startsWith(`${said[0]}、${said[1]}`), `${what}: ${box} is described as "${description}"`);
    }
}

/// The words from the DOM, and in Chromium from the accessibility tree as well, each with
/// where they come from.
async function pageWords(page) {
    const sources = [['ARIA', await ariaWords(page)]];
    if (browserName === 'chromium')
        sources.push(['accessibility tree', await treeWords(page)]);
    return sources;
}

async function assertPageWords(page, expected, what) {
    for (const [source, words] of await pageWords(page))
        assertWords(words, expected, `${what} (${source})`);
}

/// The areas that the words say, each "面積" with the number after it, in every place a screen
/// reader reaches: the figure's description, each item of the list, each box's description.
function areasSaid({ figure, items, boxes }) {
    const areas = (text) => [...(text ?? '').matchAll(/面積(-?\d+(?:\.\d+)?)/g)].map((match) => match[1]);
    return {
        description: areas(figure.description),
        items: items.map(areas),
        boxes: Object.fromEntries(boxes.map(({ id, description }) => [id, areas(description)])),
    };
}

/// Opens the page and waits for its words, which come a moment after the figure.
async function openWithWords(page) {
    await openPage({ page });
    await page.waitForFunction(() => document.querySelector('[aria-live]').textContent !== '', { timeout: stepTimeout });
}

/// Records each text that the live region is given from now on.
const watchLiveRegion = (content) => content.evaluate(() => {
    window.liveTexts = [];
    new MutationObserver((records) => {
        for (const record of records) {
            if (record.type === 'characterData')
                window.liveTexts.push(record.target.data);
            for (const node of record.addedNodes)
                window.liveTexts.push(node.textContent);
        }
    }).observe(document.querySelector('[aria-live]'), { childList: true, characterData: true, subtree: true });
});

// The page writes its words a quarter of a second after the figure last changed: a text that
// comes this much later than the one awaited would come for nothing.
const lateWords = 1000;

/// The texts that the live region was given since the last call, once there are at least
/// `count` of them and no more came for a while.
async function liveTexts(content, count = 0) {
    await content.waitForFunction((n) => window.liveTexts.length >= n, { timeout: stepTimeout }, count);
    await new Promise((resolve) => setTimeout(resolve, lateWords));
    return content.evaluate(() => window.liveTexts.splice(0));
}

function assertSays(text, expected, what) {
    for (const { parts } of [...expected.vertices, ...expected.squares])
        for (const part of parts)
            assert.ok(text?.includes(part), `${what}: read out "${text}", without "${part}"`);
}

/// The pointer to each world point in turn, a frame apart.
async function moveThrough(page, toPage, points) {
    for (const point of points) {
        await page.mouse.move(...toPage(point));
        await settle(page);
    }
}

const moved = (vertex, to, triangle = startTriangle) => triangle.map((p, i) => (i === vertex - 1 ? to : p));

test('the figure is an image with a name and a description, its vertices and squares a list, on no pixel', { timeout: testTimeout }, async () => {
    await withSession({}, async ({ page }) => {
        await openWithWords(page);
        await assertPageWords(page, expectedWords(frame, startTriangle), 'start');

        const before = await screenshot(page);
        await page.evaluate(() => {
            for (const element of document.querySelectorAll('[aria-live], ul'))
                element.style.display = 'none';
        });
        const after = await screenshot(page);
        assert.ok(before.data.equals(after.data), 'the words showed on the screen');
    });
});

/// Each text the live region was given differs from the one it held before: one written anew
/// would be read out anew.
function assertEachNew(said, what) {
    for (let i = 1; i < said.length; ++i)
        assert.notEqual(said[i], said[i - 1], `${what}: text ${i} is the one before it again`);
}

test('a drag tells where the vertex comes to rest; a press that moves nothing, or a drag that comes back, tells nothing', { timeout: testTimeout }, async () => {
    await withSession({}, async ({ page }) => {
        const at = (point) => frame.css(point);
        await openWithWords(page);
        const start = await page.evaluate(() => document.querySelector('[aria-live]').textContent);
        await watchLiveRegion(page);
        // The press snaps vertex 1 onto the grid point it is on.
        await moveThrough(page, at, [[-3.7, 3.2]]);
        await page.mouse.down();
        await page.mouse.up();
        assert.deepEqual(await liveTexts(page), [], 'a press and release that moved nothing');

        // Two steps one frame apart, then a rest: what is read out last is where it rests, and
        // no text is the one before it again.
        await page.mouse.down();
        await moveThrough(page, at, [[-7, 6], [-5, 6]]);
        const rest = await liveTexts(page, 1);
        assertSays(rest.at(-1), expectedWords(frame, moved(1, [-5, 6])), 'vertex 1 resting at (-5, 6)');
        assertEachNew([start, ...rest], 'the rest');

        // A move within one unit of the vertex carries it nowhere; the next step does.
        await moveThrough(page, at, [[-5.4, 6.3], [-2, 6]]);
        await page.mouse.up();
        const last = await liveTexts(page, 1);
        assert.equal(last.length, 1, `one text for one step: ${JSON.stringify(last)}`);
        assertSays(last[0], expectedWords(frame, moved(1, [-2, 6])), 'vertex 1 released at (-2, 6)');

        // A step out and back, a frame apart, well within the quarter of a second the page
        // waits: the program tells of both steps, and the page ends on the words it holds.
        await page.mouse.down();
        await moveThrough(page, at, [[-5, 3], [-2, 6]]);
        await page.mouse.up();
        assertEachNew([last[0], ...await liveTexts(page)], 'a step out and back');
        await assertPageWords(page, expectedWords(frame, moved(1, [-2, 6])), 'vertex 1 dragged to (-2, 6)');
    });
});

test('a click on each box tells that its area is shown, and a second click that it is not', { timeout: testTimeout }, async () => {
    await withSession({}, async ({ page }) => {
        await openWithWords(page);
        await watchLiveRegion(page);
        for (const box of Object.keys(boxCaptions)) {
            for (const ticked of [[box], []]) {
                await page.click(`#${box} input`);
                const what = `${box} ${ticked.length ? 'ticked' : 'cleared'}`;
                assert.equal((await liveTexts(page, 1)).length, 1, `${what}: the live region was given one text`);
                await assertPageWords(page, expectedWords(frame, startTriangle, ticked), what);
            }
        }
    });
});

// The words that the page shares with the desktop, state by state: a square's area is in no
// word a screen reader can reach until its box is ticked, and then as the figure prints it;
// and each box says of its square, to the letter, what the desktop's box says in that state.
// A greyed box, which the desktop's boxes can show, has no place in HTML.
const clearBoxes = { Check1: '赤の正方形、辺3-1', Check2: '緑の正方形、辺1-2', Check3: '青の正方形、辺2-3' };
const sharedWordRows = [
    { what: 'at start', ticked: [], boxes: clearBoxes },
    { what: 'Check1 ticked', ticked: ['Check1'], boxes: { ...clearBoxes, Check1: '赤の正方形、辺3-1、面積74' } },
    {
        what: 'Check2 and Check3 ticked', ticked: ['Check2', 'Check3'],
        boxes: { ...clearBoxes, Check2: '緑の正方形、辺1-2、面積25', Check3: '青の正方形、辺2-3、面積49' },
    },
    { what: 'vertex 1 dragged to (-2, 6)', to: [-2, 6], ticked: [], boxes: clearBoxes },
    {
        what: 'vertex 1 dragged to (-2, 6), every box ticked', to: [-2, 6], ticked: ['Check1', 'Check2', 'Check3'],
        boxes: { Check1: '赤の正方形、辺3-1、面積89', Check2: '緑の正方形、辺1-2、面積68', Check3: '青の正方形、辺2-3、面積49' },
    },
];

for (const { what, to, ticked, boxes: boxWords } of sharedWordRows) {
    test(`${what}: the words the page shares with the desktop`, { timeout: testTimeout }, async (t) => {
        await withSession({}, async ({ page }) => {
            await openWithWords(page);
            await watchLiveRegion(page);
            const triangle = to ? moved(1, to) : startTriangle;
            if (to) {
                await moveThrough(page, (point) => frame.css(point), [startTriangle[0]]);
                await page.mouse.down();
                await moveThrough(page, (point) => frame.css(point), [to]);
                await page.mouse.up();
            }
            for (const box of ticked)
                await page.click(`#${box} input`);
            await liveTexts(page, to || ticked.length ? 1 : 0);

            const { texts } = squares(triangle);
            const shown = (box) => (ticked.includes(box) ? [texts[box].text] : []);
            const expectedAreas = {
                description: squareNames.flatMap(({ box }) => shown(box)),
                items: [...triangle.map(() => []), ...squareNames.map(({ box }) => shown(box))],
                boxes: Object.fromEntries(Object.keys(boxCaptions).map((box) => [box, shown(box)])),
            };
            const sources = await pageWords(page);
            await t.test('an area is said only while its box prints it, and as printed', () => {
                for (const [source, words] of sources)
                    assert.deepEqual(areasSaid(words), expectedAreas, `${what} (${source}): the areas said`);
            });
            await t.test('each box says of its square what the desktop\'s box says', () => {
                for (const [source, words] of sources) {
                    assert.deepEqual(Object.fromEntries(words.boxes.map(({ id, description }) => [id, description])), boxWords,
                        `${what} (${source}): what the boxes say of their squares`);
                }
            });
        });
    });
}

test('a vertex dragged out of the page is said to be outside, and inside once a taller page shows it', { timeout: testTimeout }, async () => {
    await withSession({ width: 1100, height: 900 }, async (session) => {
        const { page } = session;
        const origin = [120, 150];
        const content = await openInFrame(session, `left: ${origin[0]}px; top: ${origin[1]}px; width: 847px; height: 630px`);
        await waitForReady(content);
        await content.waitForFunction(() => document.querySelector('[aria-live]').textContent !== '', { timeout: stepTimeout });
        await watchLiveRegion(content);
        const toPage = (point) => frame.css(point).map((v, i) => v + origin[i]);
        // Above the page, and right of it, over the host page.
        let triangle = startTriangle;
        for (const [vertex, to] of [[1, [-4, 13]], [3, [17, -2]]]) {
            await moveThrough(page, toPage, [triangle[vertex - 1]]);
            await page.mouse.down();
            await moveThrough(page, toPage, [to]);
            await page.mouse.up();
            triangle = moved(vertex, to, triangle);
            assert.equal((await liveTexts(content, 1)).length, 1, `vertex ${vertex} dragged out: one text`);
        }
        assertWords(await ariaWords(content), expectedWords(frame, triangle), 'vertices 1 and 3 dragged out');

        await page.evaluate(() => { document.querySelector('iframe').style.height = '800px'; });
        await content.waitForFunction(() => document.documentElement.clientHeight === 800, { timeout: stepTimeout });
        const taller = worldFrame(847, 800);
        assert.ok(taller.top > 13, 'the taller page shows y = 13');
        assert.equal((await liveTexts(content, 1)).length, 1, 'the page 800 high: one text');
        assertWords(await ariaWords(content), expectedWords(taller, triangle), 'the page 800 high');
    });
});
