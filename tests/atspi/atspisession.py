#!/usr/bin/python3
"""A desktop session as a screen reader finds it: an X server and the AT-SPI accessibility
bus with its registry, on the private session bus that dbus-run-session gives.

usage: onsessionbus.py atspisession.py COMMAND [ARGUMENT...]

Runs COMMAND in the session, with Qt's accessibility bridge on, and exits with its status.
As a module, Session starts the same session for a script of its own. Every process it
starts is stopped at the end, whatever happened, and every wait is bounded.
"""

import os
import subprocess
import sys

# Importing the shared module must leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'realwindow'))
import xsession  # noqa: E402
from xsession import Failure, poll_until, require  # noqa: E402

SCREEN = (1600, 1200)
BUS_LAUNCHER = '/usr/libexec/at-spi-bus-launcher'
TOOLS = ('Xvfb', 'dbus-send', BUS_LAUNCHER)


class Session(xsession.Session):
    """Xvfb, then the accessibility bus launcher, which starts the bus and, on demand, the
    registry; stopped in reverse order, each with whatever it started."""

    def __init__(self):
        if 'DBUS_SESSION_BUS_ADDRESS' not in os.environ:
            raise Failure('no session bus: run under dbus-run-session')
        super().__init__('atspi-home-')
        try:
            self.start_xvfb(SCREEN)
            self.env['QT_LINUX_ACCESSIBILITY_ALWAYS_ON'] = '1'
            self._start_accessibility_bus()
        except BaseException:
            self.close()
            raise

    def _start_accessibility_bus(self):
        # Qt looks for the launcher's name on the session bus; a launcher that the bus would
        # only start when first asked is not there to be found.
        self.spawn([BUS_LAUNCHER, '--launch-immediately', '--a11y=1'], env=self.env)
        # Asked for its name's owner, not for the launcher itself: a call to it now would make
        # the session bus start a second launcher of its own.
        poll_until(lambda: 'boolean true' in self.run(
                       ['dbus-send', '--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
                        'org.freedesktop.DBus.NameHasOwner', 'string:org.a11y.Bus'], check=False),
                   10, 'the accessibility bus launcher did not come up within 10 s')


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    require(TOOLS)
    session = Session()
    try:
        # The command's own time limit is CTest's; this one only keeps the session bounded.
        command = session.spawn(sys.argv[1:], env=session.env)
        try:
            status = command.wait(110)
        except subprocess.TimeoutExpired:
            raise Failure('%s did not finish within 110 s' % sys.argv[1])
    finally:
        session.close()
    sys.exit(status)


if __name__ == '__main__':
    try:
        main()
    except Failure as failure:
        sys.exit('FAIL: %s' % failure)
