#!/usr/bin/env python3
"""The wine prefix that the package tests share in one run, its server and its X server.

usage: wineprefix.py start|stop

start makes a fresh prefix at $WINEPREFIX, an X server for the run and a persistent
wineserver, so that the tests that follow pay for Wine's cold start once; stop ends the
server, every Windows process under it and the X server.

The X server lives as long as the wineserver: Wine's desktop process, which every window
of the prefix needs, stays on the display that it first met, and a prefix whose desktop
lost its display shows no window any more.
"""

import os
import shutil
import signal
import subprocess
import sys

# Importing the shared module must leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'realwindow'))
import xsession  # noqa: E402
from xsession import Failure, require, run_driver  # noqa: E402

SCREEN = (1280, 1024)
START_TIMEOUT = 100     # a fresh prefix takes 10 to 15 s here, more on two cores


def run_file():
    """Where start leaves the X server's display and process id for the tests and stop."""
    return os.environ['WINEPREFIX'] + '.xvfb'


def display():
    """The run's display, for the tests."""
    with open(run_file()) as recorded:
        return recorded.read().split()[0]


def xvfb_process_id():
    """The run's X server, for a measurement of what it spends."""
    with open(run_file()) as recorded:
        return int(recorded.read().split()[1])


def start():
    require(['wine', 'wineboot', 'wineserver', 'Xvfb'])
    prefix = os.environ['WINEPREFIX']
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(prefix)
    # The servers outlive this test: a session of their own, and none of its output held open,
    # or CTest would wait for them until the end of the run.
    servers = []
    name = xsession.launch_xvfb(SCREEN, lambda argv, **options: servers.append(
        subprocess.Popen(argv, start_new_session=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, **options)))
    with open(run_file(), 'w') as recorded:
        recorded.write('%s %d\n' % (name, servers[0].pid))
    environment = dict(os.environ, DISPLAY=name)
    subprocess.run(['wineserver', '--persistent'], check=True, env=environment, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(prefix + '.log', 'w+') as log:
        code = subprocess.run(['wineboot', '--init'], env=environment, stdin=subprocess.DEVNULL, stdout=log,
                              stderr=subprocess.STDOUT, timeout=START_TIMEOUT).returncode
        if code != 0:
            log.seek(0)
            raise Failure('wineboot --init failed with status %d:\n%s' % (code, log.read()))
    print('wine prefix ready at %s, display %s' % (prefix, name))


def stop():
    require(['wineserver'])
    subprocess.run(['wineserver', '--kill'], check=True, timeout=30)
    subprocess.run(['wineserver', '--wait'], check=True, timeout=30)
    if os.path.exists(run_file()):
        pid = xvfb_process_id()
        os.remove(run_file())
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


def main(action):
    actions = {'start': start, 'stop': stop}
    if action not in actions:
        raise Failure('unknown action %s: start or stop' % action)
    actions[action]()


if __name__ == '__main__':
    run_driver(main, __doc__, 1)
