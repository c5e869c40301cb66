// Real input through the browser's automation (devtools Input domain, or WebDriver BiDi
// actions in Firefox): the page sees the events a user's hand makes.

import { settle } from './browser.mjs';

/// A press at the first point, one move to each later point, the release at the last one.
/// Points are CSS pixels of the viewport.
export async function mouseDrag(page, points, button = 'left') {
    const [first, ...rest] = points;
    await page.mouse.move(first[0], first[1]);
    await page.mouse.down({ button });
    for (const [x, y] of rest)
        await page.mouse.move(x, y);
    await page.mouse.up({ button });
    await settle(page);
}

export async function touchDrag(page, points) {
    const [first, ...rest] = points;
    const touch = await page.touchscreen.touchStart(first[0], first[1]);
    for (const [x, y] of rest)
        await touch.move(x, y);
    await touch.end();
    await settle(page);
}
