#!/usr/bin/env python3
"""A storm of resizes through the window manager, as a user dragging the window's corner
quickly makes one, then a check that the window's figure is the one for its final size.

usage: resizestorm.py PROGRAM SCREENSHOT_DIR

Starts Xvfb, openbox and PROGRAM, asks openbox for many sizes back to back without waiting
for any, lets the window settle, and compares its screenshot with the figure of the
starting triangle at the client size the window ended with.
"""

import os
import random
import subprocess
import sys
import time

# Importing the other scripts must leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'realwindow'))
from realwindow import TOOLS, WINDOW_MANAGER_TOOLS, Figure, Session, Window, expect  # noqa: E402
from xsession import Failure, require, run_driver  # noqa: E402

SIZES = 120
FINAL = (731, 826)
SETTLE = 1.0                 # seconds without a change of the client size


def storm(window):
    """An interactive resize as openbox makes one, Alt and the right button held on the
    window and the pointer swept to and fro without a pause, ending at the final size; then
    requests for sizes sent all at once, each overtaking the others."""
    session = window.session
    left, top, width, height = window.geometry()
    generator = random.Random(20261219)
    session.run(['xdotool', 'mousemove', str(left + width - 20), str(top + height - 20), 'keydown', 'alt', 'mousedown', '3'])
    for _ in range(SIZES):
        session.run(['xdotool', 'mousemove', str(left + generator.randint(300, 1400)), str(top + generator.randint(250, 1100))])
    session.run(['xdotool', 'mouseup', '3', 'keyup', 'alt'])
    requests = [subprocess.Popen(['xdotool', 'windowsize', window.id, str(generator.randint(300, 1400)),
                                  str(generator.randint(250, 1100))], env=session.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for _ in range(SIZES)]
    for request in requests:
        request.wait()
    session.run(['xdotool', 'windowsize', window.id, str(FINAL[0]), str(FINAL[1])])


def settled(window):
    """The client size once it has stayed the same for a while."""
    last, since = window.client_size(), time.monotonic()
    deadline = since + 20
    while time.monotonic() - since < SETTLE:
        if time.monotonic() > deadline:
            raise Failure('the window did not settle within 20 s')
        time.sleep(0.05)
        size = window.client_size()
        if size != last:
            last, since = size, time.monotonic()
    return last


def main(program, outdir):
    require(TOOLS + WINDOW_MANAGER_TOOLS)
    os.makedirs(outdir, exist_ok=True)
    session = Session(program, outdir)
    try:
        window = Window(session)
        window.wait_active()
        storm(window)
        size = settled(window)
        if size != FINAL:
            raise Failure('the window ended at %dx%d, not the %dx%d asked for last' % (size + FINAL))
        expect(window, Figure([(-4, 3), (-4, -2), (3, -2)], set(), size), os.path.join(outdir, 'storm.png'))
        session.assert_program_alive()
        print('resize storm: %d sizes, the figure is the one for %dx%d' % (SIZES + 1, *size))
    finally:
        session.close()


if __name__ == '__main__':
    run_driver(main, __doc__, 2)
