#!/usr/bin/env python3
"""What the Windows program must do under Wine beyond the shared real-window tests: the
keyboard, presses on the controls, a screen of 144 dots per inch, and the figure as a screen
reader reads it.

usage: winewindow.py PROGRAM ACCESSIBLE_CLIENT SCREENSHOT_DIR SCENARIO

PROGRAM starts the program under Wine in the run's prefix; ACCESSIBLE_CLIENT, the same way,
the client that reads the figure's accessible object. SCENARIO is one of:

- keyboard: at start Check1 has the focus; space ticks it, Tab moves on to Check2, Check3
  and round to Check1 again, and each tick shows its area.
- controls: a vertex dragged under Label2 cannot be picked there: the press belongs to the
  label, and the figure stays as it was.
- dpi: at 144 dots per inch the client area is the designed size times 1.5, the window fits
  a screen of 1024 lines, the pens are 15 device pixels wide and unsmoothed, the grid's dots
  2 pixels long, one in three.
- held: moves that come within a display frame of the one shown before them are shown at
  the frame's end, with the button still held.
- accessible: the client area's accessible object, read through AccessibleObjectFromWindow,
  is a graphic named and described in the figure's words, which say no area until its box
  is ticked; each box is described in its square's words, as on the desktop; a tick tells
  the figure and the box ticked, and no other, of a new description, which says the area.
"""

import os
import re
import subprocess
import sys
import time

# Importing the other scripts must leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'realwindow'))
from realwindow import (BLUE, GREEN, RED, TOOLS, WINDOW_MANAGER_TOOLS, Figure, Session, Window,  # noqa: E402
                        drag, expect, hue, line)
from xsession import Failure, poll_until, require, run_driver  # noqa: E402

START = [(-4, 3), (-4, -2), (3, -2)]
DESIGNED = (847, 630)


def key(window, name):
    window.session.run(['xdotool', 'key', '--window', window.id, name])


def keyboard(session, window, outdir):
    ticked = set()
    # Space ticks the box that has the focus, Tab moves the focus on: red, green, blue, red.
    for step, colour in enumerate((RED, GREEN, BLUE)):
        if step:
            key(window, 'Tab')
        key(window, 'space')
        ticked.add(colour)
        expect(window, Figure(START, set(ticked), DESIGNED), os.path.join(outdir, 'keyboard-%s.png' % colour))
    key(window, 'Tab')
    key(window, 'space')
    ticked.discard(RED)
    expect(window, Figure(START, ticked, DESIGNED), os.path.join(outdir, 'keyboard-round.png'))
    print('keyboard: focus at start on Check1, Tab round the boxes, space ticks: ok')


def controls(session, window, outdir):
    # (-12, 9) lies under Label2 at the designed size.
    under_label = [(-12, 9), (-4, -2), (3, -2)]
    drag(window, Figure(START, set(), DESIGNED), line((-4, 3), (-12.2, 9.1), 16))
    window.move(*Figure(under_label, set(), DESIGNED).to_pixel(12, -8))
    expect(window, Figure(under_label, set(), DESIGNED), os.path.join(outdir, 'controls-under-label.png'))
    # A press there belongs to the label: dragging from it moves nothing.
    drag(window, Figure(under_label, set(), DESIGNED), line((-12, 9), (-6, 5), 8))
    window.move(*Figure(under_label, set(), DESIGNED).to_pixel(12, -8))
    expect(window, Figure(under_label, set(), DESIGNED), os.path.join(outdir, 'controls-pressed-on-label.png'))
    print('controls: a press on a label does not pick the vertex under it: ok')


def held(session, window, outdir):
    figure = Figure(START, set(), DESIGNED)
    window.move(*figure.to_pixel(-4, 3))
    window.press()
    # Back to back, in one command: the first move is shown at once, the later two wait for
    # the end of its frame, and nothing but that end shows them while the button is held.
    # Each lands 2 units from the vertex before it, on a grid point, where the vertex goes.
    moves = []
    for point in ((-2, 3), (-2, 1), (0, 1)):
        x, y = figure.to_pixel(*point)
        moves += ['mousemove', '--window', window.id, str(round(x)), str(round(y))]
    session.run(['xdotool'] + moves)
    moved = [(0, 1), (-4, -2), (3, -2)]
    expect(window, Figure(moved, set(), DESIGNED), os.path.join(outdir, 'held.png'))
    window.release()
    print('held: the last moves of a frame shown at its end, the button still held: ok')


def runs(values):
    """Lengths of the runs of True in a sequence."""
    lengths, current = [], 0
    for value in values:
        if value:
            current += 1
        elif current:
            lengths.append(current)
            current = 0
    return lengths + ([current] if current else [])


def dpi(session, window, outdir):
    # The designed size times 1.5, halves rounded up: 1270.5 by 945.
    poll_until(lambda: window.client_size() == (1271, 945), 10,
               'at 144 dpi the client area is %dx%d, not 1271x945' % window.client_size())
    width, height = window.client_size()
    frame = session.run(['xwininfo', '-id', window.frame_id()])
    fields = dict(l.strip().split(':', 1) for l in frame.splitlines() if ':' in l)
    top, frame_height = int(fields['Absolute upper-left Y']), int(fields['Height'])
    if top < 0 or top + frame_height > 1024:
        raise Failure('the window, frame and all, spans lines %d to %d of a 1024-line screen' % (top, top + frame_height))
    image = window.screenshot(os.path.join(outdir, 'dpi-start.png'))
    figure = Figure(START, set(), (width, height))
    # Across the middle of side 2-3, blue, from (-4, -2) to (3, -2): 15 pure blue pixels.
    px, py = figure.to_pixel(-0.5, -2)
    column = [image.at(int(px), y) for y in range(int(py) - 20, int(py) + 20)]
    blue = [pixel == (0, 0, 255) for pixel in column]
    if runs(blue) != [15]:
        raise Failure('side 2-3 is %s pure blue pixels across, not 15' % runs(blue))
    if any(pixel not in ((0, 0, 255), (255, 255, 255)) and hue(pixel) is None for pixel in column
           if not (pixel[0] == pixel[1] == pixel[2])):
        raise Failure('side 2-3 is smoothed: %s' % column)
    # The grid line y = -8 between x = 5 and 14, clear of the figure and, within each cell, of
    # the vertical lines that cross it: dots of 2, one pixel in three dark.
    row = int(round(figure.to_pixel(0, -8)[1]))
    dark, dots = [], []
    for x in range(5, 14):
        left, right = int(figure.to_pixel(x, 0)[0]) + 3, int(figure.to_pixel(x + 1, 0)[0]) - 3
        cell = [max(image.at(px, row)) < 96 for px in range(left, right)]
        dark += cell
        dots += runs(cell)[1:-1]
    if not dots or set(dots) != {2} or not 0.3 <= sum(dark) / len(dark) <= 0.37:
        raise Failure('the grid line y = -8 has dots %s, not 2 pixels long one in three' % dots[:20])
    print('dpi: 1271x945 at 144 dpi within a 1024-line screen, pens of 15 device pixels, dots of 2: ok')


# The squares in the words, each with its area as the description says it, or '' where it says
# that the area is not shown.
SQUARE_WORDS = re.compile(r'(.の正方形、辺\d-\d)、面積(?:(\d+) \(表示中\)|は非表示)')
# The boxes and their squares.
BOXES = {'Check1': '赤の正方形、辺3-1', 'Check2': '緑の正方形、辺1-2', 'Check3': '青の正方形、辺2-3'}
SQUARES = set(BOXES.values())

# What a screen reader reads after each step: the areas that the figure's description says,
# by square, which the boxes say too; and which objects it was told have a new description.
# An area is said only while its box prints it: at start none.
ACCESSIBLE_STEPS = [
    # step, the point clicked (None: read at once), the areas said, the objects told
    ('start', None, {}, None),
    ('Check1 ticked', (75, 92), {'赤の正方形、辺3-1': '74'}, {'figure', 'Check1'}),
    ('Check3 ticked too', (75, 156), {'赤の正方形、辺3-1': '74', '青の正方形、辺2-3': '49'}, {'figure', 'Check3'}),
]


def read_words(session, window, client, click, told):
    """The client's lines as key and text; after a click, once the objects named were told of
    a new description, or the client gave up waiting."""
    if click is None:
        lines = session.run([client, 'read']).splitlines()
    else:
        listener = subprocess.Popen([client, 'wait', '20'] + sorted(told), env=session.env, stdout=subprocess.PIPE,
                                    text=True)
        try:
            if listener.stdout.readline().strip() != 'listening':
                raise Failure('the accessible client could not listen for events')
            window.click(*click)
            output, _ = listener.communicate(timeout=30)
        finally:
            if listener.poll() is None:
                listener.kill()
        if listener.returncode != 0:
            raise Failure('the accessible client failed: %s' % output)
        lines = output.splitlines()
    return dict(l.split(' ', 1) if ' ' in l else (l, '') for l in lines)


def accessible(session, window, outdir, client):
    for step, click, areas, told in ACCESSIBLE_STEPS:
        words = read_words(session, window, client, click, told)
        if told is not None and set(words.get('told', '').split()) != told:
            raise Failure('%s: the client was told of new descriptions of %s, not %s'
                          % (step, words.get('told', '').split(), sorted(told)))
        if words.get('role') != '40':
            raise Failure('%s: the client area is not a graphic (role 40): %s' % (step, words))
        if words.get('name') != '三角形と辺の上の正方形の図':
            raise Failure('%s: the figure is named %r' % (step, words.get('name')))
        description = words.get('description', '')
        said = re.findall(r'面積(\d+)', description)
        if sorted(said) != sorted(areas.values()):
            raise Failure('%s: the description says the areas %s, not %s: %r' % (step, said, sorted(areas.values()),
                                                                                  description))
        squares = dict(SQUARE_WORDS.findall(description))
        if squares != {square: areas.get(square, '') for square in SQUARES}:
            raise Failure('%s: the description says of the squares %s: %r' % (step, squares, description))
        # Each box is named by its caption and says what its square's words say, the area
        # while the box prints it.
        for box, square in BOXES.items():
            expected = (square.split('、')[0], square + ('、面積' + areas[square] if square in areas else ''))
            read = (words.get(box + '.name'), words.get(box + '.description'))
            if read != expected:
                raise Failure('%s: %s is named and described %s, not %s' % (step, box, read, expected))
    print('accessible: a graphic in the figure\'s words, no area said until its box is ticked, each box in its '
          'square\'s words, the objects whose words changed told anew: ok')


SCENARIOS = {'keyboard': keyboard, 'controls': controls, 'held': held, 'dpi': dpi, 'accessible': accessible}


class WineWindow(Window):
    def frame_id(self):
        """The window manager's frame around the window."""
        tree = self.session.run(['xwininfo', '-children', '-id', self.id])
        parent = [l for l in tree.splitlines() if 'Parent window id:' in l][0].split()[3]
        return parent


def main(program, client, outdir, scenario):
    if scenario not in SCENARIOS:
        raise Failure('no scenario %r; there are %s' % (scenario, ', '.join(SCENARIOS)))
    require(TOOLS + WINDOW_MANAGER_TOOLS)
    os.makedirs(outdir, exist_ok=True)
    screen = (1600, 1024) if scenario == 'dpi' else (1600, 1200)
    session = Session(program, outdir, screen=screen)
    try:
        window = WineWindow(session)
        window.wait_active()
        if scenario != 'dpi':
            size = window.client_size()
            if size != DESIGNED:
                raise Failure('the client area is %dx%d, not the designed 847x630' % size)
            expect(window, Figure(START, set(), size), os.path.join(outdir, '%s-start.png' % scenario))
        if scenario == 'accessible':
            accessible(session, window, outdir, client)
        else:
            SCENARIOS[scenario](session, window, outdir)
        session.assert_program_alive()
    finally:
        session.close()


if __name__ == '__main__':
    run_driver(main, __doc__, 4)
