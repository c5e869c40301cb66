// What the figure must look like, computed from the world frame and the construction of the
// squares, independently of how the page draws it.

export const startTriangle = [[-4, 3], [-4, -2], [3, -2]];

export const colours = {
    white: [255, 255, 255],
    black: [0, 0, 0],
    green: [0, 255, 0],
    blue: [0, 0, 255],
    red: [255, 0, 0],
};

/// The world window of a client area of width x height of the program's pixels, the top
/// computed in single precision as the page does; its places are CSS pixels of the viewport,
/// for a client area `left` CSS pixels from the viewport's left edge whose pixels are each
/// `scale` CSS pixels.
export function worldFrame(width, height, { left = 0, scale = 1 } = {}) {
    const top = Math.fround(30 * height / width) / 2;
    return {
        width,
        height,
        left,
        scale,
        top,
        cssX: (x) => left + scale * (x + 15) * width / 30,
        cssY: (y) => scale * (top - y) * height / (2 * top),
        css([x, y]) {
            return [this.cssX(x), this.cssY(y)];
        },
        worldX: (cssX) => -15 + (cssX - left) / scale * (30 / width),
        worldY: (cssY) => top + cssY / scale * (-2 * top / height),
    };
}

/// The client area that a viewport of that many CSS pixels gets: as wide as the viewport,
/// but no wider than the designed 847 : 630 shape allows for its height, centred on a whole
/// device pixel; narrower than 847, the whole window drawn smaller.
export function clientArea(viewportWidth, viewportHeight, devicePixelRatio = 1) {
    const width = Math.min(viewportWidth, Math.floor(viewportHeight * 847 / 630));
    const scale = width < 847 ? width / 847 : 1;
    const left = Math.round((viewportWidth - width) / 2 * devicePixelRatio) / devicePixelRatio;
    return { left, width, height: viewportHeight, scale, frame: worldFrame(Math.round(width / scale), Math.round(viewportHeight / scale), { left, scale }) };
}

/// The twelve edges of the three squares in the order they are drawn (blue on side 2-3, green
/// on 1-2, red on 3-1, each starting with its side), so that a later one covers an earlier
/// one; and where each square's area text goes.
export function squares([p1, p2, p3]) {
    const [[x1, y1], [x2, y2], [x3, y3]] = [p1, p2, p3];
    const twiceArea = (x1 * y2 + x2 * y3 + x3 * y1) - (x1 * y3 + x2 * y1 + x3 * y2);
    // Outward is to the right of each directed side of a counterclockwise triangle.
    const turn = twiceArea > 0 ? -1 : 1;
    const sides = [
        { a: p2, b: p3, colour: 'blue', box: 'Check3' },
        { a: p1, b: p2, colour: 'green', box: 'Check2' },
        { a: p3, b: p1, colour: 'red', box: 'Check1' },
    ];
    const edges = [];
    const texts = {};
    for (const { a, b, colour, box } of sides) {
        const offset = [turn * (a[1] - b[1]), turn * (b[0] - a[0])];
        const d = [b[0] + offset[0], b[1] + offset[1]];
        const e = [a[0] + offset[0], a[1] + offset[1]];
        edges.push({ a, b, colour }, { a: d, b, colour }, { a: d, b: e, colour }, { a: e, b: a, colour });
        const area = (d[0] - e[0]) ** 2 + (d[1] - e[1]) ** 2;
        const centre = [(a[0] + d[0]) / 2, (a[1] + d[1]) / 2];
        texts[box] = { text: String(area), corner: [centre[0] - (area < 10 ? 0.5 : 1), centre[1] + 1.1] };
    }
    return { edges, texts };
}

export function distanceToSegment([px, py], [ax, ay], [bx, by]) {
    const dx = bx - ax;
    const dy = by - ay;
    const lengthSquared = dx * dx + dy * dy;
    const along = lengthSquared === 0 ? 0 : Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / lengthSquared));
    return Math.hypot(ax + along * dx - px, ay + along * dy - py);
}
