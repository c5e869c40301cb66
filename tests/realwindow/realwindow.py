#!/usr/bin/env python3
"""Drives the real program on its own X server with real pointer input and checks the
screen, pixel by pixel, against the figure the triangle must produce.

usage: realwindow.py PROGRAM SCREENSHOT_DIR

Starts Xvfb, openbox and PROGRAM, presses, drags and releases with xdotool, clicks the
check boxes, resizes the window, and after each step compares a screenshot with the
expected figure: the squares' edges in their colours, white cell centres away from
them, the dotted grid, and the area texts where (and only where) they belong. Every
screenshot is kept in SCREENSHOT_DIR.
"""

import math
import os
import subprocess
import sys
import time

# Importing the shared module must leave the source tree as it was.
sys.dont_write_bytecode = True
import xsession  # noqa: E402
from xsession import Failure, poll_until, require, run_driver  # noqa: E402

SCREEN = (2400, 1600)
WORLD_WIDTH = 30
PEN_HALF = 5                      # the figure's pen is 10 pixels wide
STEP_PAUSE = 0.05                 # Qt merges pointer moves that arrive back to back
CHECK_TIMEOUT = 15.0
SATURATION = 100                # channel spread above which a pixel counts as coloured

RED, GREEN, BLUE = 'red', 'green', 'blue'

# Client-area rectangles (x, y, width, height) of the labels and check boxes, which lie
# over the figure; nothing of the figure is looked for beneath them.
CONTROLS = [(8, 8, 431, 21), (8, 48, 129, 25), (8, 80, 121, 25), (8, 112, 121, 25), (8, 144, 121, 25)]
CHECK_BOX_CAPTIONS = {RED: (75, 92), GREEN: (75, 124), BLUE: (75, 156)}


# ---------------------------------------------------------------- processes

class Session(xsession.Session):
    """The X server, the window manager and the program, stopped in reverse order; the
    program at the scale factor given, or at none. Without a window manager, input reaches
    the program just as it was sent: openbox grabs its clients' buttons to focus and raise
    a window on a press, and a press and release that come back to back then tick no box."""

    def __init__(self, program, workdir, screen=SCREEN, scale_factor=None, window_manager=True):
        super().__init__('realwindow-home-')
        try:
            self.start_xvfb(screen)
            if scale_factor is not None:
                self.env['QT_SCALE_FACTOR'] = str(scale_factor)
            if window_manager:
                self._start_window_manager()
            self.start_program(program, os.path.join(workdir, 'pythagoras.log'))
        except BaseException:
            self.close()
            raise

    def _start_window_manager(self):
        self.spawn(['openbox', '--sm-disable'], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll_until(lambda: 'window id' in self.run(['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], check=False),
                   10, 'openbox did not take over the screen')


# ---------------------------------------------------------------- the window

class Window:
    def __init__(self, session):
        self.session = session
        self._visible = []
        try:
            self.id = poll_until(self._find, 15, 'the program showed no window within 15 s')
        except Failure as failure:
            if session.app.poll() is not None:
                raise
            # What the search last found and what the program wrote tell a program that hung
            # from one that showed a second window.
            raise Failure('%s; visible windows of its process: %s; its output:\n%s'
                          % (failure, ' '.join(self._visible) or 'none', session.program_output())) from None

    def _find(self):
        self.session.assert_program_alive()
        self._visible = self.session.run(['xdotool', 'search', '--onlyvisible', '--pid', str(self.session.app.pid)],
                                         check=False).split()
        return self._visible[0] if len(self._visible) == 1 else None

    def geometry(self):
        """The client area on the screen: left, top, width, height."""
        info = self.session.run(['xwininfo', '-id', self.id])
        fields = dict(line.strip().split(':', 1) for line in info.splitlines() if ':' in line)
        return tuple(int(fields[name]) for name in ('Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height'))

    def client_size(self):
        return self.geometry()[2:]

    def wait_active(self):
        poll_until(lambda: self.session.run(['xdotool', 'getactivewindow'], check=False).strip() == self.id,
                   10, 'the window was never activated')

    def screenshot(self, path):
        self.session.run(['import', '-window', self.id, path])
        ppm = subprocess.run(['convert', path, 'ppm:-'], capture_output=True, check=True).stdout
        return Image(ppm)

    def move(self, x, y):
        self.session.run(['xdotool', 'mousemove', '--window', self.id, str(round(x)), str(round(y))])

    def press(self):
        self.session.run(['xdotool', 'mousedown', '1'])

    def release(self):
        self.session.run(['xdotool', 'mouseup', '1'])

    def click(self, x, y):
        self.move(x, y)
        self.session.run(['xdotool', 'click', '1'])

    def resize(self, width, height):
        self.session.run(['xdotool', 'windowsize', self.id, str(width), str(height)])
        poll_until(lambda: self.client_size() == (width, height), 10,
                   'the client area did not become %dx%d' % (width, height))


class Image:
    def __init__(self, ppm):
        magic, size, maxval, self.pixels = ppm.split(b'\n', 3)
        if magic != b'P6' or maxval != b'255':
            raise Failure('unexpected screenshot format')
        self.width, self.height = map(int, size.split())

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])


# ---------------------------------------------------------------- the expected figure

def outward_square(a, b, t):
    """The far corners D (next to B) and E (next to A) of the square on the directed
    side A to B, and its centre; t = -1 puts it right of the direction, t = 1 left."""
    (xa, ya), (xb, yb) = a, b
    cx = (xa + xb) / 2 + t * (ya - yb) / 2
    cy = (ya + yb) / 2 + t * (xb - xa) / 2
    d = (2 * cx - xa, 2 * cy - ya)
    e = (2 * cx - xb, 2 * cy - yb)
    return d, e, (cx, cy)


class Figure:
    """What the window must show for a triangle, a set of ticked boxes and a client size."""

    def __init__(self, vertices, ticked, client_size):
        self.vertices = vertices
        self.width, self.height = client_size
        self.unit = self.width / WORLD_WIDTH
        p1, p2, p3 = vertices
        twice_area = (p1[0] * p2[1] + p2[0] * p3[1] + p3[0] * p1[1]) - (p1[0] * p3[1] + p2[0] * p1[1] + p3[0] * p2[1])
        t = -1 if twice_area > 0 else 1
        self.segments = []          # (colour, start, end), in world units
        self.texts = []             # (colour, top-left corner, ticked)
        for colour, a, b in ((BLUE, p2, p3), (GREEN, p1, p2), (RED, p3, p1)):
            d, e, (cx, cy) = outward_square(a, b, t)
            self.segments += [(colour, a, b), (colour, d, b), (colour, d, e), (colour, e, a)]
            area = (d[0] - e[0]) ** 2 + (d[1] - e[1]) ** 2
            self.texts.append((colour, (cx - (0.5 if area < 10 else 1), cy + 1.1), colour in ticked))
        self._pixel_segments = []
        for colour, a, b in self.segments:
            (ax, ay), (bx, by) = self.to_pixel(*a), self.to_pixel(*b)
            self._pixel_segments.append((colour, (ax, ay), (bx, by),
                                         (min(ax, bx), min(ay, by), max(ax, bx), max(ay, by))))

    def to_pixel(self, x, y):
        return self.width / 2 + x * self.unit, self.height / 2 - y * self.unit

    def to_world(self, px, py):
        return (px - self.width / 2) / self.unit, (self.height / 2 - py) / self.unit

    def text_window(self, corner):
        """Client pixels (left, top, right, bottom) around one text, wide enough for any
        place the text could be drawn at by mistake nearby."""
        left, top = self.to_pixel(*corner)
        u = self.unit
        return int(left - u), int(top - u), int(left + 3.5 * u), int(top + 2.5 * u)

    def near(self, px, py, radius, colours=(RED, GREEN, BLUE)):
        """Whether a client pixel lies within radius pixels of an edge in one of the colours."""
        for colour, a, b, (left, top, right, bottom) in self._pixel_segments:
            if (colour in colours and left - radius <= px <= right + radius
                    and top - radius <= py <= bottom + radius
                    and _distance_to_segment((px, py), a, b) <= radius):
                return True
        return False

    def covered(self, px, py, margin=0):
        return any(x - margin <= px < x + w + margin and y - margin <= py < y + h + margin
                   for x, y, w, h in CONTROLS)

    def inside(self, px, py, margin):
        return margin <= px < self.width - margin and margin <= py < self.height - margin

    def on_grid(self, px, py):
        """Whether a pixel may carry a dot of the grid (which lies on whole world units)."""
        x, y = self.to_world(px + 0.5, py + 0.5)
        slack = 1.6 / self.unit
        return abs(x - round(x)) <= slack or abs(y - round(y)) <= slack


def _distance_to_segment(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    s = 0 if length2 == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - s * dx, py - ay - s * dy)


def hue(pixel):
    r, g, b = pixel
    if r >= 200 and g <= 60 and b <= 60:
        return RED
    if g >= 200 and r <= 60 and b <= 60:
        return GREEN
    if b >= 200 and r <= 60 and g <= 60:
        return BLUE
    return None


def is_dark(pixel):
    return max(pixel) < 96


# ---------------------------------------------------------------- checks

def check_edges(image, figure):
    """Sample points along every square edge, away from corners and from edges of
    another colour, carry the edge's own colour."""
    failures = []
    for colour, a, b in figure.segments:
        (ax, ay), (bx, by) = figure.to_pixel(*a), figure.to_pixel(*b)
        length = math.hypot(bx - ax, by - ay)
        count = max(1, int(length / (1.5 * figure.unit)))
        for i in range(count):
            s = (i + 0.5) / count
            px, py = ax + s * (bx - ax), ay + s * (by - ay)
            if min(math.hypot(px - ax, py - ay), math.hypot(px - bx, py - by)) < 0.6 * figure.unit:
                continue
            if not figure.inside(px, py, PEN_HALF + 2) or figure.covered(px, py, PEN_HALF + 2):
                continue
            others = tuple(c for c in (RED, GREEN, BLUE) if c != colour)
            if figure.near(px, py, 3 * PEN_HALF, others):
                continue
            found = image.at(int(px), int(py))
            if hue(found) != colour:
                failures.append('%s edge %s-%s: pixel (%d, %d), world %s, is %s, not %s'
                                % (colour, a, b, px, py, _world(figure, px, py), found, colour))
    return failures


def check_no_stray_colour(image, figure):
    """Every coloured pixel lies on an edge of the expected figure: nothing of an earlier
    figure survives and nothing is drawn elsewhere."""
    stray = []
    pixels = image.pixels
    for i in range(0, len(pixels), 3):
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        if max(r, g, b) - min(r, g, b) <= SATURATION:
            continue
        px, py = (i // 3) % image.width, (i // 3) // image.width
        if not figure.covered(px, py, 2) and not figure.near(px + 0.5, py + 0.5, PEN_HALF + 2.5):
            stray.append((px, py, (r, g, b)))
    if not stray:
        return []
    px, py, pixel = stray[0]
    return ['%d coloured pixels lie off the expected figure, e.g. (%d, %d), world %s, %s'
            % (len(stray), px, py, _world(figure, px, py), pixel)]


def _free_of_figure(figure, px, py):
    if figure.covered(px, py, 3) or figure.near(px, py, PEN_HALF + 4):
        return False
    for _, corner, ticked in figure.texts:
        left, top, right, bottom = figure.text_window(corner)
        if ticked and left <= px <= right and top <= py <= bottom:
            return False
    return True


def check_background(image, figure):
    """Cell centres away from the figure are white, and the grid lines between them are
    dotted in a dark colour."""
    failures = []
    left, top = figure.to_world(0, 0)
    right, bottom = figure.to_world(figure.width, figure.height)
    for x in range(math.floor(left), math.ceil(right)):
        for y in range(math.floor(bottom), math.ceil(top)):
            px, py = figure.to_pixel(x + 0.5, y + 0.5)
            if figure.inside(px, py, 2) and _free_of_figure(figure, px, py):
                found = image.at(int(px), int(py))
                if found != (255, 255, 255):
                    failures.append('cell centre (%d, %d), world (%g, %g), is %s, not white'
                                    % (px, py, x + 0.5, y + 0.5, found))
    # The grid's dotted pen puts one dark pixel in three along a line. The lines on the
    # client area's edges may fall just outside it.
    for x in range(math.ceil(left), math.floor(right) + 1):
        column = figure.to_pixel(x, 0)[0]
        if 2 <= column <= figure.width - 2:
            free = [py for py in range(figure.height) if _free_of_figure(figure, column, py)]
            failures += _dotted('vertical grid line x = %d' % x, image, [(column, py) for py in free])
    for y in range(math.ceil(bottom), math.floor(top) + 1):
        row = figure.to_pixel(0, y)[1]
        if 2 <= row <= figure.height - 2:
            free = [px for px in range(figure.width) if _free_of_figure(figure, px, row)]
            failures += _dotted('horizontal grid line y = %d' % y, image, [(px, row) for px in free])
    return failures


def _dotted(name, image, points):
    """Counts dark pixels across the three pixels nearest a grid line at each point."""
    if len(points) < 30:
        return []
    dark = 0
    for x, y in points:
        across = [(int(x) + d, int(y)) if name.startswith('vertical') else (int(x), int(y) + d) for d in (-1, 0, 1)]
        dark += any(is_dark(image.at(px, py)) for px, py in across
                    if 0 <= px < image.width and 0 <= py < image.height)
    if not 0.2 * len(points) <= dark <= 0.5 * len(points):
        return ['%s: %d dark pixels along %d free pixels, not a dotted line' % (name, dark, len(points))]
    return []


def ink_box(image, figure, window):
    """Bounding box of the dark pixels in a window that are not grid dots, or None."""
    left, top, right, bottom = window
    box = None
    for py in range(max(0, top), min(figure.height, bottom)):
        for px in range(max(0, left), min(figure.width, right)):
            if is_dark(image.at(px, py)) and not figure.on_grid(px, py) and not figure.covered(px, py, 2):
                box = (px, py, px, py) if box is None else (min(box[0], px), min(box[1], py),
                                                            max(box[2], px), max(box[3], py))
    return box


def check_texts(image, figure):
    """Each ticked square shows its area in black text whose top-left corner is where the
    figure puts it; an unticked square shows none."""
    failures = []
    u = figure.unit
    for colour, corner, ticked in figure.texts:
        window = figure.text_window(corner)
        if not figure.inside(window[0], window[1], 0) or not figure.inside(window[2], window[3], 0):
            continue
        box = ink_box(image, figure, window)
        left, top = figure.to_pixel(*corner)
        if not ticked:
            if box:
                failures.append('%s area text: ink at %s although its box is not ticked' % (colour, box[:2]))
            continue
        if box is None:
            failures.append('%s area text: no ink near its corner (%d, %d), world %s' % (colour, left, top, corner))
            continue
        width, height = box[2] - box[0] + 1, box[3] - box[1] + 1
        # The glyphs start a little right of and below the text's corner (bearing and
        # leading); 40 points at 96 dpi make digits about 1.3 units high.
        if not (-0.2 * u <= box[0] - left <= 0.4 * u and -0.15 * u <= box[1] - top <= 0.6 * u
                and 0.8 * u <= height <= 2 * u and 0.5 * u <= width <= 4 * u):
            failures.append('%s area text: ink box %s (%dx%d) does not start at the corner (%d, %d), world %s'
                            % (colour, box, width, height, left, top, corner))
    return failures


def _world(figure, px, py):
    x, y = figure.to_world(px, py)
    return '(%.2f, %.2f)' % (x, y)


def expect(window, figure, shot):
    """Screenshots until the window shows the figure, or fails with what differs."""
    deadline = time.monotonic() + CHECK_TIMEOUT
    while True:
        window.session.assert_program_alive()
        image = window.screenshot(shot)
        if (image.width, image.height) != (figure.width, figure.height):
            failures = ['screenshot is %dx%d, not %dx%d' % (image.width, image.height, figure.width, figure.height)]
        else:
            failures = [f for check in (check_edges, check_no_stray_colour, check_background, check_texts)
                        for f in check(image, figure)]
        if not failures:
            return
        if time.monotonic() > deadline:
            raise Failure('%s does not show the expected figure:\n  ' % os.path.basename(shot)
                          + '\n  '.join(failures[:15]) + ('\n  ...' if len(failures) > 15 else ''))
        time.sleep(0.1)


# ---------------------------------------------------------------- scenarios

def drag(window, figure, path):
    """Presses at the first world point, moves through the rest with a pause between
    moves, and releases at the last; points may lie outside the client area."""
    window.move(*figure.to_pixel(*path[0]))
    window.press()
    for point in path[1:]:
        time.sleep(STEP_PAUSE)
        window.move(*figure.to_pixel(*point))
    time.sleep(STEP_PAUSE)
    window.release()


def line(start, end, steps):
    return [(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
            for i in range(steps + 1)]


# What a session, its window and its screenshots run; the window manager adds openbox and xprop.
TOOLS = ('Xvfb', 'xdotool', 'xwininfo', 'import', 'convert')
WINDOW_MANAGER_TOOLS = ('openbox', 'xprop')


def main(program, outdir):
    require(TOOLS + WINDOW_MANAGER_TOOLS)
    os.makedirs(outdir, exist_ok=True)
    for name in os.listdir(outdir):
        if name.endswith('.png'):
            os.remove(os.path.join(outdir, name))
    shot = lambda name: os.path.join(outdir, name)
    started = time.monotonic()
    session = Session(program, outdir)
    try:
        window = Window(session)
        window.wait_active()
        size = window.client_size()
        if size != (847, 630):
            raise Failure('the client area is %dx%d, not the designed 847x630' % size)
        start = [(-4, 3), (-4, -2), (3, -2)]
        expect(window, Figure(start, set(), size), shot('01-start.png'))
        print('start picture: ok')

        # Vertex 1 to (-2, 0) in small steps; the last pointer position is farther than
        # 1 unit from every grid point the vertex may have reached on the way, except
        # (-2, 0) itself, so the vertex ends there whichever moves Qt merges.
        dragged = [(-2, 0), (-4, -2), (3, -2)]
        drag(window, Figure(start, set(), size), line((-4, 3), (-1.9, -0.3), 12))
        # The pointer leaves the figure for the screenshots.
        window.move(*Figure(dragged, set(), size).to_pixel(12, -8))
        expect(window, Figure(dragged, set(), size), shot('02-dragged.png'))
        print('drag of vertex 1: ok')

        ticked = set()
        for number, colour in enumerate((RED, GREEN, BLUE), start=1):
            window.click(*CHECK_BOX_CAPTIONS[colour])
            ticked.add(colour)
            expect(window, Figure(dragged, set(ticked), size), shot('03-check%d-%s.png' % (number, colour)))
        print('check boxes: ok')

        window.resize(1000, 500)
        size = (1000, 500)
        expect(window, Figure(dragged, ticked, size), shot('04-resized.png'))
        print('resize: ok')

        # Vertex 3 dragged right, out of the window, and released there: the moves and
        # the release outside must still arrive.
        outside = [(-2, 0), (-4, -2), (20, -2)]
        figure = Figure(outside, ticked, size)
        drag(window, figure, line((3, -2), (20.2, -2), 14))
        expect(window, figure, shot('05-released-outside.png'))
        # The next press picks afresh only if that release arrived: during a drag a
        # press ends the drag instead.
        picked_again = [(-2, 0), (-4, -3), (20, -2)]
        drag(window, figure, line((-4, -2), (-4, -3.3), 5))
        expect(window, Figure(picked_again, ticked, size), shot('06-picked-after-release.png'))
        print('drag outside the window: ok')
        session.assert_program_alive()
    finally:
        session.close()
    print('all scenarios passed in %.1f s; screenshots in %s' % (time.monotonic() - started, outdir))


if __name__ == '__main__':
    run_driver(main, __doc__, 2)
