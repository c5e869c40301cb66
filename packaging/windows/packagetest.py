#!/usr/bin/env python3
"""One of the Windows program's packages under Wine on Xvfb, as a user or a school's IT
would meet it.

usage: packagetest.py PACKAGE WORKDIR

An .msi is installed quietly with msiexec; the test checks the installed folder, the
Start-menu entry and the entry in the list of installed programs (name, version 1.00,
publisher), starts the program from its Start-menu entry and checks its start picture,
closes it, removes the package with msiexec and checks that nothing of it is left.
A .zip must hold exactly the program and its papers in one folder; the test unpacks it
and starts the program from there. Screenshots and logs stay in WORKDIR. Runs in the
wine prefix that $WINEPREFIX names, on an X server of its own.
"""

import os
import re
import shutil
import subprocess
import sys
import zipfile

# Importing the shared modules must leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'realwindow'))
import realwindow  # noqa: E402
import xsession  # noqa: E402
from xsession import Failure, poll_until, require, run_driver  # noqa: E402

TITLE = '三角形の辺の上にできる正方形の面積の比較'
PUBLISHER = 'The pythagoras developers'
VERSION = '1.00'
FILES = {'pythagoras.exe', 'LICENSE.txt', 'FONT-LICENSE.txt', 'README.txt'}
START_TRIANGLE = ((-4, 3), (-4, -2), (3, -2))
DESIGNED_DOTS_PER_INCH = 96
DESIGNED_CLIENT_SIZE = (847, 630)       # at 96 dpi
# A cold start of a Windows program under Wine takes 1 to 5 s here; msiexec a few more.
START_TIMEOUT = 30
MSIEXEC_TIMEOUT = 90
SCREEN = (1280, 1024)
UNINSTALL_KEY = r'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'


def windows_path(path):
    """The path as the prefix's Windows sees it: on drive C: within the prefix, elsewhere on
    drive Z:, which shows the whole Unix file system. A shortcut opens from C: only."""
    path = os.path.abspath(path)
    drive_c = os.path.join(os.environ['WINEPREFIX'], 'drive_c')
    if os.path.commonpath([path, drive_c]) == drive_c:
        return 'C:\\' + os.path.relpath(path, drive_c).replace('/', '\\')
    return 'Z:' + path.replace('/', '\\')


def wine(session, workdir, *arguments, timeout=START_TIMEOUT, check=True):
    """Runs a Windows program to its end. Its output goes to a file: the first program on a
    display starts Wine's desktop process, which inherits it and outlives the program, and
    would hold a pipe open."""
    with open(os.path.join(workdir, 'wine.log'), 'a+') as log:
        code = subprocess.run(['wine', *arguments], env=session.env, stdin=subprocess.DEVNULL, stdout=log,
                              stderr=subprocess.STDOUT, timeout=timeout).returncode
    if check and code != 0:
        raise Failure('%s ended with status %d; see %s' % (' '.join(arguments), code, log.name))


class Window(realwindow.Window):
    """The program's window, found by its title: under Wine the program may run in a
    process other than the one the test started (a Start-menu entry starts it through
    start.exe)."""

    def __init__(self, session):
        self.session = session
        self.id = poll_until(self._find, START_TIMEOUT, 'no window titled %s within %d s' % (TITLE, START_TIMEOUT))

    def _find(self):
        ids = self.session.run(['xdotool', 'search', '--onlyvisible', '--name', '^%s$' % TITLE], check=False).split()
        return ids[0] if len(ids) == 1 else None

    def closed(self):
        return not self._find()


def check_start_picture(window, shot):
    """The dotted grid and the three squares of the starting triangle in their colours;
    the texts are left to the real-window tests, which know Wine's rendering of them."""
    poll_until(lambda: window.client_size() == DESIGNED_CLIENT_SIZE, 10,
               'the client area did not become %dx%d' % DESIGNED_CLIENT_SIZE)
    figure = realwindow.Figure(START_TRIANGLE, set(), DESIGNED_CLIENT_SIZE)
    failures = []

    def shows_figure():
        nonlocal failures
        image = window.screenshot(shot)
        failures = realwindow.check_edges(image, figure) + realwindow.check_background(image, figure)
        return not failures
    try:
        poll_until(shows_figure, START_TIMEOUT, 'the start picture did not appear')
    except Failure:
        raise Failure('%s does not show the start picture:\n  %s' % (shot, '\n  '.join(failures[:15])))


def close_program(session, workdir, window):
    """Closes the program as the system does at log-off, with a message to its window, and
    waits for the window to go."""
    wine(session, workdir, 'taskkill', '/im', 'pythagoras.exe')
    poll_until(window.closed, START_TIMEOUT, 'the program did not close')


def start_menu_entries(prefix):
    """The Start-menu entries named by the title: Wine puts a per-machine entry in the
    user's Start menu, Windows in the one all users share."""
    folders = [os.path.join(prefix, 'drive_c', 'ProgramData', 'Microsoft', 'Windows', 'Start Menu', 'Programs')]
    users = os.path.join(prefix, 'drive_c', 'users')
    folders += [os.path.join(users, user, 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu', 'Programs')
                for user in os.listdir(users)]
    return [os.path.join(folder, TITLE + '.lnk') for folder in folders if os.path.exists(os.path.join(folder, TITLE + '.lnk'))]


def installed_icons(prefix):
    """The icons that the installer keeps for the Start-menu entry and the list of
    installed programs, one folder per product."""
    installer = os.path.join(prefix, 'drive_c', 'windows', 'Installer')
    if not os.path.isdir(installer):
        return []
    return [os.path.join(installer, product) for product in os.listdir(installer)
            if os.path.exists(os.path.join(installer, product, 'pythagoras.ico'))]


def installed_programs(session, workdir):
    """The text values of every entry in the list of installed programs, by the entry's key,
    read from an export: reg query prints in the console's code page, which lacks the title."""
    exported = os.path.join(workdir, 'installed.reg')
    wine(session, workdir, 'reg', 'export', UNINSTALL_KEY, windows_path(exported), '/y')
    entries, key = {}, None
    with open(exported, encoding='utf-16') as text:
        for line in text.read().splitlines():
            if line.startswith('['):
                key = line.strip('[]')
                entries[key] = {}
            elif key and re.fullmatch(r'"[^"]+"=".*"', line):
                name, value = line[1:-1].split('"="', 1)
                entries[key][name] = value.replace('\\\\', '\\')
    return entries


def test_msi(session, msi, workdir):
    prefix = os.environ['WINEPREFIX']
    folder = os.path.join(prefix, 'drive_c', 'Program Files', 'pythagoras')
    # The prefix lives from run to run: a run stopped short may have left its installation,
    # which the package of the same version removes (it is the same product).
    if os.path.exists(folder) or start_menu_entries(prefix):
        wine(session, workdir, 'msiexec', '/x', windows_path(msi), '/qn', timeout=MSIEXEC_TIMEOUT, check=False)
    if os.path.exists(folder) or start_menu_entries(prefix):
        raise Failure('the prefix holds the program before the installation, and its package does not remove it')

    wine(session, workdir, 'msiexec', '/i', windows_path(msi), '/qn', '/l*', windows_path(os.path.join(workdir, 'install.log')),
         timeout=MSIEXEC_TIMEOUT)
    if not os.path.isdir(folder) or set(os.listdir(folder)) != FILES:
        raise Failure('Program Files\\pythagoras holds %s, not %s'
                      % (sorted(os.listdir(folder)) if os.path.isdir(folder) else 'nothing', sorted(FILES)))
    entries = start_menu_entries(prefix)
    if not installed_icons(prefix):
        raise Failure('the installer kept no icon for the Start-menu entry')
    if len(entries) != 1:
        raise Failure('%d Start-menu entries named by the title, not one' % len(entries))
    listed = [values for values in installed_programs(session, workdir).values() if values.get('DisplayName') == TITLE]
    expected = {'DisplayVersion': VERSION, 'Publisher': PUBLISHER}
    if len(listed) != 1 or any(listed[0].get(name) != value for name, value in expected.items()):
        raise Failure('the installed programs list %s for the title, not one entry with %s' % (listed, expected))

    wine(session, workdir, 'start', windows_path(entries[0]))
    window = Window(session)
    check_start_picture(window, os.path.join(workdir, 'installed.png'))
    close_program(session, workdir, window)

    wine(session, workdir, 'msiexec', '/x', windows_path(msi), '/qn', '/l*', windows_path(os.path.join(workdir, 'remove.log')),
         timeout=MSIEXEC_TIMEOUT)
    left = [path for path in [folder] + start_menu_entries(prefix) + installed_icons(prefix) if os.path.exists(path)]
    left += [key for key, values in installed_programs(session, workdir).items() if values.get('DisplayName') == TITLE]
    if left:
        raise Failure('the removal left %s' % left)


def test_zip(session, archive, workdir):
    with zipfile.ZipFile(archive) as package:
        names = package.namelist()
        folders = {name.split('/')[0] for name in names}
        if len(folders) != 1 or sorted(name.split('/', 1)[-1] for name in names) != sorted(FILES):
            raise Failure('the zip holds %s, not %s in one folder' % (names, sorted(FILES)))
        unpacked = os.path.join(workdir, 'unpacked')
        package.extractall(unpacked)
    program = os.path.join(unpacked, folders.pop(), 'pythagoras.exe')
    session.program_log = open(os.path.join(workdir, 'pythagoras.log'), 'w+')
    session.app = session.spawn(['wine', program], env=session.env, stdout=session.program_log,
                                stderr=subprocess.STDOUT)
    window = Window(session)
    check_start_picture(window, os.path.join(workdir, 'unpacked.png'))
    close_program(session, workdir, window)
    code = session.app.wait(START_TIMEOUT)
    if code != 0:
        raise Failure('the program ended with status %d; its output:\n%s' % (code, session.program_output()))


def main(package, workdir):
    require(['wine', 'Xvfb', 'xdotool', 'xwininfo', 'import', 'convert'])
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    session = xsession.Session('windows-package-home-')
    try:
        session.start_xvfb(SCREEN)
        # The prefix keeps the resolution that another test of the run may have set.
        wine(session, workdir, 'reg', 'add', r'HKCU\Control Panel\Desktop', '/v', 'LogPixels', '/t', 'REG_DWORD',
             '/d', str(DESIGNED_DOTS_PER_INCH), '/f')
        {'.msi': test_msi, '.zip': test_zip}[os.path.splitext(package)[1]](session, package, workdir)
    finally:
        session.close()
    print('%s passed' % os.path.basename(package))


if __name__ == '__main__':
    run_driver(main, __doc__, 2)
