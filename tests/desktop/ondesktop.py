#!/usr/bin/env python3
"""Runs the program as installed under a root folder on the desktops it is packaged for,
and checks what a dock, a task switcher and a small screen see of its window.

usage: ondesktop.py ROOT

ROOT holds usr/bin/pythagoras and its desktop entry under usr/share/applications: a
staging install, an unpacked package, or / for the installed package.

- X11, under Xvfb and openbox: the window has its title and its icon images, and its class
  (WM_CLASS) is the entry's StartupWMClass. On a screen that holds the designed size the window has it; where the
  scale factor makes it too large for the screen, the window, frame and all, opens within
  the screen's free area and the figure fills the smaller client area.
- Wayland, under a headless weston with Qt's Wayland plugin: the window's app id is the
  entry's name, and the window, decorations and all, fits the screen at either scale.
"""

import configparser
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

# Importing the other scripts must leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'realwindow'))
import xsession  # noqa: E402
from realwindow import BLUE, GREEN, RED, TOOLS, WINDOW_MANAGER_TOOLS, Figure, Session, Window, hue  # noqa: E402
from xsession import Failure, poll_until, require, run_driver  # noqa: E402

TITLE = '三角形の辺の上にできる正方形の面積の比較'
# At scale 1 Qt hands the X server the icon's sizes up to 128; the larger images serve the
# desktop theme only.
LARGEST_WINDOW_ICON = 128
DESIGNED = (847, 630)
START = [(-4, 3), (-4, -2), (3, -2)]
# Midway along each side of the starting triangle, away from the controls and the corners.
SIDE_MIDPOINTS = [(GREEN, (-4, 0.5)), (BLUE, (-0.5, -2)), (RED, (-0.5, 0.5))]

# (screen, scale factor, whether the screen holds the designed size): 847 x 630 logical
# pixels at twice the density are 1260 device pixels high, more than a 1080-line screen.
CASES = [
    ((1280, 1024), 1, True),
    ((1920, 1080), 2, False),
]

class DesktopEntry:
    """The one desktop entry under ROOT that starts the program."""

    def __init__(self, root):
        entries = glob.glob(os.path.join(root, 'usr/share/applications/*.desktop'))
        parsed = []
        for path in entries:
            parser = configparser.ConfigParser(interpolation=None)
            parser.optionxform = str
            parser.read(path, encoding='utf-8')
            if parser.get('Desktop Entry', 'Exec', fallback='').split()[:1] == ['pythagoras']:
                parsed.append((path, parser['Desktop Entry']))
        if len(parsed) != 1:
            raise Failure('%d desktop entries under %s start pythagoras, not 1' % (len(parsed), root))
        path, self.fields = parsed[0]
        self.id = os.path.basename(path)[:-len('.desktop')]
        self.wm_class = self.fields.get('StartupWMClass')
        # The window carries the entry's icon at every size of the theme that Qt hands on.
        icon = self.fields.get('Icon', '')
        themed = glob.glob(os.path.join(root, 'usr/share/icons/hicolor/*x*/apps', icon + '.png'))
        if not themed:
            raise Failure('no image of the icon %r in the hicolor theme under %s' % (icon, root))
        sizes = {int(path.split(os.sep)[-3].split('x')[0]) for path in themed}
        self.window_icon_sizes = {size for size in sizes if size <= LARGEST_WINDOW_ICON}


def _numbers(text):
    return [int(n) for n in re.findall(r'-?\d+', text.split('=', 1)[1])] if '=' in text else []


def wait_for(condition, describe):
    """Polls the condition for up to 10 s; a failure tells what describe() finds then."""
    try:
        return poll_until(condition, 10, '')
    except Failure:
        raise Failure(describe()) from None


def check_x11(program, entry, workdir, screen, scale, holds):
    session = Session(program, workdir, screen=screen, scale_factor=scale)
    try:
        window = Window(session)
        title = session.run(['xprop', '-id', window.id, '-notype', '_NET_WM_NAME'])
        if title.strip() != '_NET_WM_NAME = "%s"' % TITLE:
            raise Failure('the window title is %s' % title.strip())
        icons = {int(size) for size in re.findall(r'Icon \((\d+) x \1\)',
                                                  session.run(['xprop', '-id', window.id, '_NET_WM_ICON']))}
        if scale == 1 and icons != entry.window_icon_sizes:
            raise Failure('the window icon has the sizes %s, not the theme\'s %s'
                          % (sorted(icons), sorted(entry.window_icon_sizes)))
        wm_class = re.findall(r'"([^"]*)"', session.run(['xprop', '-id', window.id, 'WM_CLASS']))
        if len(wm_class) != 2 or wm_class[1] != entry.wm_class:
            raise Failure('WM_CLASS is %s; the entry %s has StartupWMClass=%s'
                          % (wm_class, entry.id, entry.wm_class))
        work_x, work_y, work_width, work_height = _numbers(session.run(['xprop', '-root', '_NET_WORKAREA']))[:4]

        def frame():
            extents = _numbers(session.run(['xprop', '-id', window.id, '_NET_FRAME_EXTENTS'], check=False))
            if len(extents) != 4:
                return None
            left, right, top, bottom = extents
            x, y, width, height = window.geometry()
            return x - left, y - top, width + left + right, height + top + bottom

        def within():
            f = frame()
            return f and work_x <= f[0] and work_y <= f[1] and f[0] + f[2] <= work_x + work_width \
                and f[1] + f[3] <= work_y + work_height

        wait_for(within, lambda: 'the window with its frame, %s (left, top, width, height), is not within the '
                                 'free area %s of the screen' % (frame(), (work_x, work_y, work_width, work_height)))

        def figure_fills_client():
            size = window.client_size()
            image = window.screenshot(os.path.join(workdir, 'ondesktop-%dx%d.png' % screen))
            if (image.width, image.height) != size:
                return False
            figure = Figure(START, set(), size)
            return all(hue(image.at(*map(int, figure.to_pixel(*point)))) == colour
                       for colour, point in SIDE_MIDPOINTS)

        wait_for(figure_fills_client, lambda: 'the sides of the triangle are not where the figure puts them in '
                                              'a client area of %dx%d' % window.client_size())
        size = window.client_size()
        designed = tuple(n * scale for n in DESIGNED)
        if holds and size != designed:
            raise Failure('the client area is %dx%d on a %dx%d screen, not the designed %dx%d'
                          % (size + screen + designed))
        if not holds and not (size[0] <= designed[0] and size[1] < designed[1]):
            raise Failure('the client area is %dx%d, not smaller than the designed %dx%d' % (size + designed))
        session.assert_program_alive()
        return 'X11 %dx%d at scale %d: class %s, client %dx%d, frame %s' % (screen + (scale, wm_class[1]) + size
                                                                           + (frame(),))
    finally:
        session.close()


class Weston(xsession.Session):
    """A headless weston in place of the X server and window manager, with the program's
    Wayland requests logged."""

    SOCKET = 'wayland-ondesktop'

    def __init__(self, program, workdir, screen, scale_factor):
        super().__init__('ondesktop-wayland-')
        try:
            self.spawn(['weston', '--backend=headless-backend.so', '--no-config', '--idle-time=0',
                        '--socket=' + self.SOCKET, '--width=%d' % screen[0], '--height=%d' % screen[1]],
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            poll_until(lambda: os.path.exists(os.path.join(self.home.name, self.SOCKET)), 10,
                       'weston did not open its socket')
            self.start_program(program, os.path.join(workdir, 'pythagoras-wayland.log'),
                               env=dict(self.env, WAYLAND_DISPLAY=self.SOCKET, QT_QPA_PLATFORM='wayland',
                                        QT_SCALE_FACTOR=str(scale_factor), WAYLAND_DEBUG='client'))
        except BaseException:
            self.close()
            raise


def check_wayland(program, entry, workdir, screen, scale, holds):
    session = Weston(program, workdir, screen, scale)
    try:
        last = {}

        def settled():
            session.assert_program_alive()
            log = session.program_output()
            app_ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', log)
            geometries = re.findall(r'xdg_surface@\d+\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)', log)
            state = (app_ids[-1] if app_ids else None, tuple(map(int, geometries[-1][2:])) if geometries else None)
            # The last window geometry counts once a quarter of a second has passed without another.
            done = state[1] is not None and last.get('state') == state and time.monotonic() - last['since'] > 0.25
            if last.get('state') != state:
                last.update(state=state, since=time.monotonic())
            return state if done else None

        app_id, size = poll_until(settled, 15, 'the program never set its window geometry on Wayland')
        if app_id != entry.id:
            raise Failure('the Wayland app id is %s; the desktop entry is %s.desktop' % (app_id, entry.id))
        if size[0] > screen[0] or size[1] > screen[1]:
            raise Failure('on Wayland the window, decorations and all, is %dx%d on a %dx%d screen' % (size + screen))
        designed = tuple(n * scale for n in DESIGNED)
        if holds and (size[0] < designed[0] or size[1] < designed[1]):
            raise Failure('on Wayland the window is %dx%d, smaller than the designed %dx%d' % (size + designed))
        return 'Wayland %dx%d at scale %d: app id %s, window %dx%d' % (screen + (scale, app_id) + size)
    finally:
        session.close()


def main(root):
    require(TOOLS + WINDOW_MANAGER_TOOLS + ('weston',))
    program = os.path.join(root, 'usr/bin/pythagoras')
    entry = DesktopEntry(root)
    with tempfile.TemporaryDirectory(prefix='ondesktop-') as workdir:
        for check in (check_x11, check_wayland):
            for screen, scale, holds in CASES:
                print(check(program, entry, workdir, screen, scale, holds), flush=True)
    print('ondesktop: all passed')


if __name__ == '__main__':
    run_driver(main, __doc__, 1)
