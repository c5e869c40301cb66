#!/usr/bin/python3
"""The real program as a screen reader sees it over AT-SPI, on an X server of its own.

usage: onsessionbus.py atspitree.py PROGRAM OUTPUT_DIR

Starts the session of atspisession.py and PROGRAM in it, dumps the accessible tree into
OUTPUT_DIR/tree.txt (and onto standard output), and checks the frame and its title, the
figure's graphic, its words and its six parts; then drags vertex 1 two grid units up with
xdotool and clicks the red box, found where the tree says they are, and checks that the
words followed and that the registry passed the change events on. Needs Debian's python3
with python3-pyatspi, Xvfb, xdotool, at-spi2-core and dbus.
"""

import os
import time

from atspisession import TOOLS, Failure, Session, poll_until, require
from xsession import run_driver

# Imported in check(): a machine without pyatspi (and GLib, which comes with it) skips the
# test, and pyatspi connects when imported, so only once the session's bus is up.
GLib = pyatspi = None

TITLE = '三角形の辺の上にできる正方形の面積の比較'
FIGURE = '三角形と辺の上の正方形の図'
# No area is said until its box is ticked, as none is printed.
START_WORDS = ('頂点1 (-4, 3)。頂点2 (-4, -2)。頂点3 (3, -2)。青の正方形、辺2-3、面積は非表示。'
               '緑の正方形、辺1-2、面積は非表示。赤の正方形、辺3-1、面積は非表示。')
PARTS = ['頂点1 (-4, 3)', '頂点2 (-4, -2)', '頂点3 (3, -2)', '青の正方形、辺2-3、面積は非表示',
         '緑の正方形、辺1-2、面積は非表示', '赤の正方形、辺3-1、面積は非表示']
DRAGGED_WORDS = START_WORDS.replace('頂点1 (-4, 3)', '頂点1 (-4, 5)')
TICKED_WORDS = DRAGGED_WORDS.replace('赤の正方形、辺3-1、面積は非表示', '赤の正方形、辺3-1、面積98 (表示中)')
STEP_PAUSE = 0.05                 # Qt merges pointer moves that arrive back to back
TIMEOUT = 15.0


def pump_until(condition, timeout, message):
    """Runs the main loop that delivers the registry's events until condition holds."""
    context = GLib.MainContext.default()

    def pumped():
        while context.iteration(False):
            pass
        return condition()
    return poll_until(pumped, timeout, message)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(accessible):
    x, y, width, height = extents(accessible)
    return x + width // 2, y + height // 2


def dump(accessible, depth=0):
    line = '%s%s "%s"' % ('  ' * depth, accessible.getRoleName(), accessible.name)
    if accessible.description:
        line += ' description "%s"' % accessible.description
    line += ' at %d,%d %dx%d' % extents(accessible)
    states = accessible.getState()
    line += ''.join(' ' + name for state, name in ((pyatspi.STATE_CHECKED, 'checked'),
                                                   (pyatspi.STATE_SHOWING, 'showing'))
                    if states.contains(state))
    if 'Value' in pyatspi.listInterfaces(accessible):
        line += ' value %.17g' % accessible.queryValue().currentValue
    return [line] + [text for child in children(accessible) for text in dump(child, depth + 1)]


def expect(what, actual, expected):
    if actual != expected:
        raise Failure('%s: %r, expected %r' % (what, actual, expected))


def program_frame(session):
    """The program's frame in the registry once it shows, or None."""
    session.assert_program_alive()
    desktop = pyatspi.Registry.getDesktop(0)
    for application in children(desktop):
        if application is not None and application.name == 'pythagoras':
            frames = [child for child in children(application) if child.getRole() == pyatspi.ROLE_FRAME]
            return frames[0] if frames and frames[0].getState().contains(pyatspi.STATE_SHOWING) else None
    return None


class EventLog:
    """The description and name changes that the registry delivered, by source."""

    def __init__(self):
        self.seen = []
        for kind in ('object:property-change:accessible-description', 'object:property-change:accessible-name'):
            pyatspi.Registry.registerEventListener(self._record, kind)

    def _record(self, event):
        self.seen.append((event.type, event.source.getRoleName(), event.source.name))

    def has(self, kind, role, name_start):
        return any(seen_kind == kind and seen_role == role and seen_name.startswith(name_start)
                   for seen_kind, seen_role, seen_name in self.seen)

    def clear(self):
        self.seen = []


def xdotool(session, *arguments):
    session.run(['xdotool'] + [str(argument) for argument in arguments])


def check(program_path, output_dir):
    global GLib, pyatspi
    from gi.repository import GLib
    session = Session()
    try:
        import pyatspi
        session.start_program(program_path, os.path.join(output_dir, 'pythagoras.log'))
        frame = pump_until(lambda: program_frame(session), TIMEOUT,
                           'no frame of pythagoras appeared in the registry')
        events = EventLog()

        tree = dump(frame)
        with open(os.path.join(output_dir, 'tree.txt'), 'w') as out:
            out.write('\n'.join(tree) + '\n')
        print('\n'.join(tree))

        expect('frame name', frame.name, TITLE)
        graphics = [child for child in children(frame) if child.getRole() == pyatspi.ROLE_IMAGE]
        expect('graphics in the frame', len(graphics), 1)
        graphic = graphics[0]
        expect('graphic name', graphic.name, FIGURE)
        expect('graphic description', graphic.description, START_WORDS)
        expect('parts', [part.name for part in children(graphic)], PARTS)
        boxes = {box.name: box for box in children(frame) if box.getRole() == pyatspi.ROLE_CHECK_BOX}
        expect('red box description', boxes['赤の正方形'].description, '赤の正方形、辺3-1')

        # A real drag, from where the tree says vertex 1 is: its box spans a unit either side.
        vertex = children(graphic)[0]
        x, y = centre(vertex)
        unit = extents(vertex)[2] / 2
        xdotool(session, 'mousemove', x, y)
        xdotool(session, 'mousedown', 1)
        for step in range(1, 9):
            time.sleep(STEP_PAUSE)
            xdotool(session, 'mousemove', x, round(y - unit * step / 4))
        xdotool(session, 'mouseup', 1)
        pump_until(lambda: graphic.description == DRAGGED_WORDS, TIMEOUT,
                   'after the drag the words are %r' % graphic.description)
        pump_until(lambda: events.has('object:property-change:accessible-description', 'image', FIGURE)
                   and events.has('object:property-change:accessible-name', 'image', '頂点1 (-4, 5)'),
                   TIMEOUT, 'the registry passed on no change of the drag: %r' % events.seen)
        session.assert_program_alive()

        # A real click on the red box, where the tree says it is.
        events.clear()
        red = boxes['赤の正方形']
        xdotool(session, 'mousemove', *centre(red))
        xdotool(session, 'click', 1)
        pump_until(lambda: red.getState().contains(pyatspi.STATE_CHECKED), TIMEOUT, 'the red box was not ticked')
        pump_until(lambda: graphic.description == TICKED_WORDS, TIMEOUT,
                   'after the click the words are %r' % graphic.description)
        expect('red box description', red.description, '赤の正方形、辺3-1、面積98')
        pump_until(lambda: events.has('object:property-change:accessible-description', 'check box', '赤の正方形')
                   and events.has('object:property-change:accessible-description', 'image', FIGURE),
                   TIMEOUT, 'the registry passed on no change of the click: %r' % events.seen)
        session.assert_program_alive()

        after = dump(frame)
        with open(os.path.join(output_dir, 'tree-after.txt'), 'w') as out:
            out.write('\n'.join(after) + '\n')
        print('after the drag and the click:\n' + '\n'.join(after))
    finally:
        session.close()


def main(program_path, output_dir):
    require(TOOLS + ('xdotool',), modules=('pyatspi',))
    os.makedirs(output_dir, exist_ok=True)
    check(program_path, output_dir)
    print('PASS')


if __name__ == '__main__':
    run_driver(main, __doc__, 2)
