#!/usr/bin/env python3
"""Runs a script of the AT-SPI tests under Debian's python3, the one with pyatspi, on a
private session bus of its own; where either is missing, the test is skipped.

usage: onsessionbus.py SCRIPT [ARGUMENT...]

Run by any python3, so that CTest can start it on a machine without them.
"""

import os
import sys

# Importing the shared module must leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'realwindow'))
from xsession import require  # noqa: E402

DEBIAN_PYTHON = '/usr/bin/python3'

if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    # dbus-run-session starts its bus with dbus-daemon.
    require(('dbus-run-session', 'dbus-daemon', DEBIAN_PYTHON))
    os.execvp('dbus-run-session', ['dbus-run-session', '--', DEBIAN_PYTHON] + sys.argv[1:])
