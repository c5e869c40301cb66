#!/usr/bin/python3
"""A desktop session as a screen reader finds it: an X server and the AT-SPI accessibility
bus with its registry, on the private session bus that dbus-run-session gives.

usage: dbus-run-session -- atspisession.py COMMAND [ARGUMENT...]

Runs COMMAND in the session, with Qt's accessibility bridge on, and exits with its status.
As a module, Session starts the same session for a script of its own. Every process it
starts is stopped at the end, whatever happened, and every wait is bounded.
"""

import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = (1600, 1200)


class Failure(Exception):
    pass


def _die_with_parent():
    # A driver killed outright (a test timeout) must not leave its servers behind; each
    # helper leads a process group of its own, so that what it starts in turn stops with it.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    os.setpgid(0, 0)


def poll_until(condition, timeout, message):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(message)
        time.sleep(0.05)


class Session:
    """Xvfb, then the accessibility bus launcher, which starts the bus and, on demand, the
    registry; stopped in reverse order, each with whatever it started."""

    def __init__(self):
        if 'DBUS_SESSION_BUS_ADDRESS' not in os.environ:
            raise Failure('no session bus: run under dbus-run-session')
        self.children = []
        self.home = tempfile.TemporaryDirectory(prefix='atspi-home-')
        try:
            self.env = dict(os.environ, DISPLAY=self._start_xvfb(), HOME=self.home.name,
                            XDG_RUNTIME_DIR=self.home.name, XDG_CONFIG_HOME=self.home.name,
                            XDG_CACHE_HOME=self.home.name, LANG='C.UTF-8', QT_QPA_PLATFORM='xcb',
                            QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
            for name in ('QT_SCALE_FACTOR', 'QT_SCREEN_SCALE_FACTORS', 'AT_SPI_BUS_ADDRESS'):
                self.env.pop(name, None)
            self._start_accessibility_bus()
        except BaseException:
            self.close()
            raise

    def spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, preexec_fn=_die_with_parent, **kwargs)
        self.children.append(process)
        return process

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.spawn(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '%dx%dx24' % SCREEN,
                    '-nolisten', 'tcp', '-noreset'], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b''
        deadline = time.monotonic() + 10
        with os.fdopen(read_end, 'rb', buffering=0) as pipe:
            while not number.endswith(b'\n'):
                ready, _, _ = select.select([pipe], [], [], max(0, deadline - time.monotonic()))
                chunk = pipe.read(16) if ready else b''
                if not chunk:
                    raise Failure('Xvfb reported no display number within 10 s')
                number += chunk
        return ':' + number.decode().strip()

    def _start_accessibility_bus(self):
        # Qt looks for the launcher's name on the session bus; a launcher that the bus would
        # only start when first asked is not there to be found.
        self.spawn(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately', '--a11y=1'], env=self.env)
        # Asked for its name's owner, not for the launcher itself: a call to it now would make
        # the session bus start a second launcher of its own.
        poll_until(lambda: 'boolean true' in self.run(
                       ['dbus-send', '--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
                        'org.freedesktop.DBus.NameHasOwner', 'string:org.a11y.Bus'], check=False),
                   10, 'the accessibility bus launcher did not come up within 10 s')

    def run(self, argv, check=True, timeout=20):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)
        if check and result.returncode != 0:
            raise Failure('%s failed: %s' % (' '.join(argv), result.stderr.strip()))
        return result.stdout

    def close(self):
        for process in reversed(self.children):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
            else:
                # The leader is gone; what it started may still hold its group.
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        self.home.cleanup()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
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
