#!/usr/bin/env python3
"""Sends the real program bursts of drags and check-box presses through XTest, without a
pause between events, and checks the screen once the window is idle.

usage: bursts.py PROGRAM SCREENSHOT_DIR

Each burst drags vertices with every mouse button and presses the check boxes between the
drags, clicking some and slipping off others. The events go to the X server one after
another as fast as it takes them, so that they reach the program as a stream over many
frames, batched as its event loop finds them. After the burst the window must show the
figure of the triangle the drags stored, with the areas of the ticked boxes: a paint that
Qt makes by itself within a burst (a box's press repaints at once) must leave no pieces of
an earlier figure on the screen.

No window manager runs: openbox grabs its clients' buttons to focus and raise a window on
a press, and a press and release that come back to back then never tick a box.
"""

import ctypes
import math
import os
import random
import sys
import time

# Importing the other scripts must leave the source tree as it was.
sys.dont_write_bytecode = True
from realwindow import BLUE, CHECK_BOX_CAPTIONS, CONTROLS, GREEN, RED, TOOLS, Figure, Session, Window, expect  # noqa: E402
from xsession import Failure, require, run_driver  # noqa: E402

BURSTS = 10
DRAGS_PER_BURST = 60
SEED = 20261219
# The X buttons the program treats alike: left, middle, right, back and forward.
BUTTONS = (1, 2, 3, 8, 9)
CHECK_BOX_BUTTON = 1
# A vertex ends on a target only where no other grid point the drag may leave it on lies
# within the move threshold of 1 unit of the last pointer position; 2 units leave room for
# an offset of the last position from the target.
TARGET_CLEARANCE = 2
LAST_OFFSET = 0.3


class XTest:
    """Pointer motion and buttons through the XTest extension of the session's X server. Each
    event reaches the server before the next is sent, without a wait in between."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL('libX11.so.6')
        self.xtst = ctypes.CDLL('libXtst.so.6')
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 4
        self.display = self.x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise Failure('cannot open the X display %s' % display_name)
        unused = [ctypes.c_int() for _ in range(4)]
        if not self.xtst.XTestQueryExtension(self.display, *map(ctypes.byref, unused)):
            self.close()
            raise Failure('the X server has no XTest extension')
        self.events = 0

    def move(self, x, y):
        """To a point of the screen."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, round(x), round(y), 0)
        self._sent()

    def press(self, button):
        self.xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
        self._sent()

    def release(self, button):
        self.xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        self._sent()

    def _sent(self):
        # Written at once, a burst reaches the program in one read and is handled between two
        # frames; one event at a time, it keeps coming while the program repaints.
        self.x11.XSync(self.display, 0)
        self.events += 1

    def close(self):
        self.x11.XCloseDisplay(self.display)


def _main_thread_time(pid):
    with open('/proc/%d/schedstat' % pid) as schedstat:
        return int(schedstat.read().split()[0])


def wait_idle(session, timeout=30, quiet=0.05):
    """Until the program's main thread has run for no time at all for `quiet` seconds: by then
    it has handled every event the server sent it, and repainted what they changed."""
    deadline = time.monotonic() + timeout
    last = _main_thread_time(session.app.pid)
    since = time.monotonic()
    while time.monotonic() - since < quiet:
        session.assert_program_alive()
        if time.monotonic() > deadline:
            raise Failure('the program was still busy %d s after the last event' % timeout)
        time.sleep(0.01)
        now = _main_thread_time(session.app.pid)
        if now != last:
            last, since = now, time.monotonic()


# ---------------------------------------------------------------- what the drags store

def _distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def pickable_points(sizes):
    """Grid points where a vertex can be pressed at every one of the client sizes: inside
    the client area and clear of the controls by more than the pick radius, with room
    around them for the pointer's rounding to whole pixels."""
    points = None
    for size in sizes:
        figure = Figure([(0, 0)] * 3, set(), size)
        left, top = figure.to_world(0, 0)
        right, bottom = figure.to_world(*size)
        here = set()
        for x in range(math.ceil(left + 1.5), math.floor(right - 1.5) + 1):
            for y in range(math.ceil(bottom + 1.5), math.floor(top - 1.5) + 1):
                px, py = figure.to_pixel(x, y)
                if not figure.covered(px, py, 1.5 * figure.unit):
                    here.add((x, y))
        points = here if points is None else points & here
    return sorted(points)


def _overlap(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def checkable(vertices, sizes):
    """Whether the screenshot checks can tell this triangle's figure apart at every one of
    the client sizes: vertices well apart, a triangle far from flat, and area texts clear of
    one another and of the controls, which would hide part of a text and move its ink."""
    if min(_distance(a, b) for a, b in ((vertices[0], vertices[1]), (vertices[1], vertices[2]),
                                        (vertices[2], vertices[0]))) < 3:
        return False
    (x1, y1), (x2, y2), (x3, y3) = vertices
    if abs((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) < 8:
        return False
    controls = [(x, y, x + w, y + h) for x, y, w, h in CONTROLS]
    for size in sizes:
        figure = Figure(vertices, {RED, GREEN, BLUE}, size)
        windows = [figure.text_window(corner) for _, corner, _ in figure.texts]
        if any(_overlap(a, b) for i, a in enumerate(windows) for b in windows[i + 1:] + controls):
            return False
    return True


class Triangle:
    """The triangle the program must store and the boxes that must be ticked, followed
    through the input the test sends; vertices go only where they can be picked again, and
    the figure checked, at every one of the client sizes."""

    def __init__(self, rng, sizes):
        self.rng = rng
        self.sizes = sizes
        self.points = pickable_points(sizes)
        self.vertices = [(-4, 3), (-4, -2), (3, -2)]
        self.ticked = set()

    def settled(self):
        """Whether every vertex lies where it can be picked at every size."""
        return all(vertex in self.points for vertex in self.vertices)

    def figure(self, client_size):
        return Figure(list(self.vertices), set(self.ticked), client_size)

    def drag(self, xtest, origin, client_size):
        """Drags a vertex, with one of the buttons, to a target that keeps the triangle
        checkable. The pointer goes from the vertex through grid points at least
        TARGET_CLEARANCE from the target, then to a point near it: whichever moves the server
        or Qt merge, the vertex ends on the target."""
        # Vertices off those points (the starting triangle's) go first, while the window
        # still has the size they can be picked at.
        off = [k for k in range(3) if self.vertices[k] not in self.points]
        while True:
            k = self.rng.choice(off) if off else self.rng.randrange(3)
            target = self.rng.choice(self.points)
            if _distance(target, self.vertices[k]) < TARGET_CLEARANCE:
                continue
            moved = list(self.vertices)
            moved[k] = target
            if checkable(moved, self.sizes):
                break
        figure = self.figure(client_size)
        left, top = figure.to_world(0, 0)
        right, bottom = figure.to_world(*client_size)
        path = [self.vertices[k]]
        for _ in range(self.rng.randint(1, 3)):
            while True:
                point = (self.rng.randint(math.ceil(left + 1), math.floor(right - 1)),
                         self.rng.randint(math.ceil(bottom + 1), math.floor(top - 1)))
                if _distance(point, target) >= TARGET_CLEARANCE:
                    break
            path.append(point)
        path.append((target[0] + self.rng.uniform(-LAST_OFFSET, LAST_OFFSET),
                     target[1] + self.rng.uniform(-LAST_OFFSET, LAST_OFFSET)))
        button = self.rng.choice(BUTTONS)
        screen = [(origin[0] + px, origin[1] + py) for px, py in (figure.to_pixel(*point) for point in path)]
        xtest.move(*screen[0])
        xtest.press(button)
        for point in screen[1:]:
            xtest.move(*point)
        xtest.release(button)
        self.vertices = moved

    def press_box(self, xtest, origin):
        """A press on a box's caption, released there (a click, which ticks or clears it), or
        released after the pointer slipped off the box onto the form, which leaves it as it was."""
        colour = self.rng.choice((RED, GREEN, BLUE))
        x, y = CHECK_BOX_CAPTIONS[colour]
        xtest.move(origin[0] + x, origin[1] + y)
        xtest.press(CHECK_BOX_BUTTON)
        if self.rng.random() < 0.7:
            self.ticked ^= {colour}
        else:
            left, top, width, height = CONTROLS[-1]
            xtest.move(origin[0] + left + width + 40, origin[1] + top + height + 40)
        xtest.release(CHECK_BOX_BUTTON)


def send_burst(xtest, window, triangle, drags):
    """Short drags with one or two box presses after each, with no pause between events;
    returns the figure the window must show once it has handled them."""
    left, top, width, height = window.geometry()
    for _ in range(drags):
        triangle.drag(xtest, (left, top), (width, height))
        for _ in range(triangle.rng.randint(1, 2)):
            triangle.press_box(xtest, (left, top))
    return triangle.figure((width, height))


def park_pointer(xtest, window):
    """Off the window, so that no control under the pointer looks hovered in a screenshot."""
    left, top, width, height = window.geometry()
    xtest.move(left + width + 100, top + height // 2)


# ---------------------------------------------------------------- the test

def main(program, outdir):
    # No window manager runs; the XTest library comes with xdotool.
    require(TOOLS)
    os.makedirs(outdir, exist_ok=True)
    for name in os.listdir(outdir):
        if name.endswith('.png'):
            os.remove(os.path.join(outdir, name))
    started = time.monotonic()
    session = Session(program, outdir, window_manager=False)
    try:
        window = Window(session)
        size = window.client_size()
        triangle = Triangle(random.Random(SEED), [size])
        expect(window, triangle.figure(size), os.path.join(outdir, '00-start.png'))
        xtest = XTest(session.env['DISPLAY'])
        try:
            for burst in range(1, BURSTS + 1):
                figure = send_burst(xtest, window, triangle, DRAGS_PER_BURST)
                park_pointer(xtest, window)
                wait_idle(session)
                expect(window, figure, os.path.join(outdir, '%02d-burst.png' % burst))
                print('burst %d: %s, ticked %s: ok' % (burst, triangle.vertices, sorted(triangle.ticked)))
            session.assert_program_alive()
            events = xtest.events
        finally:
            xtest.close()
    finally:
        session.close()
    print('%d bursts, %d events, passed in %.1f s; screenshots in %s'
          % (BURSTS, events, time.monotonic() - started, outdir))


if __name__ == '__main__':
    run_driver(main, __doc__, 2)
