"""What the tests of real windows share: a session of processes on an X server of its own,
bounded waits, and the skip of a test on a machine that lacks a tool it runs.

Runs under CMake's Python and under Debian's /usr/bin/python3 (the AT-SPI tests), so it
needs nothing but the standard library.
"""

import ctypes
import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The return code that CTest, told so by SKIP_RETURN_CODE, counts as a skipped test.
SKIP = 77


class Failure(Exception):
    pass


def require(tools, modules=()):
    """Skips the test, naming what is missing, unless every tool is on PATH (or at the path
    given) and every Python module can be imported."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    missing += [module for module in modules if importlib.util.find_spec(module) is None]
    if missing:
        print('skipped: missing ' + ', '.join(missing), flush=True)
        sys.exit(SKIP)


def run_driver(main, usage, argument_count):
    """Runs a test driver's main with its command-line arguments: the usage without them,
    and a Failure as the test's failure with its message."""
    if len(sys.argv) != argument_count + 1:
        sys.exit(usage)
    # ctest stops a test that overruns with SIGTERM: stop the children on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit('stopped by SIGTERM'))
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        sys.exit('FAIL: %s' % failure)


def poll_until(condition, timeout, message):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(message)
        time.sleep(0.05)


def _die_with_parent():
    # A driver killed outright (a test timeout) must not leave its servers behind; each
    # child leads a process group of its own, so that what it starts in turn stops with it.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    os.setpgid(0, 0)


class Session:
    """The processes a test starts, stopped in reverse order, each with whatever it started;
    they run with a home of their own and nothing of the caller's desktop: no display, no
    accessibility bus, no scale factor."""

    def __init__(self, home_prefix):
        self.children = []
        self.app = None
        self.program_log = None
        self.home = tempfile.TemporaryDirectory(prefix=home_prefix)
        self.env = dict(os.environ, HOME=self.home.name, XDG_RUNTIME_DIR=self.home.name,
                        XDG_CONFIG_HOME=self.home.name, XDG_CACHE_HOME=self.home.name, LANG='C.UTF-8')
        for name in ('DISPLAY', 'WAYLAND_DISPLAY', 'AT_SPI_BUS_ADDRESS', 'QT_SCALE_FACTOR',
                     'QT_SCREEN_SCALE_FACTORS'):
            self.env.pop(name, None)

    def spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, preexec_fn=_die_with_parent, **kwargs)
        self.children.append(process)
        return process

    def start_xvfb(self, screen):
        """An X server with one screen of the size given, and Qt on it."""
        read_end, write_end = os.pipe()
        self.spawn(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '%dx%dx24' % screen,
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
        self.env.update(DISPLAY=':' + number.decode().strip(), QT_QPA_PLATFORM='xcb')

    def start_program(self, program, log_path, env=None):
        """The program under test, its output kept for assert_program_alive."""
        self.program_log = open(log_path, 'w+')
        self.app = self.spawn([program], env=env or self.env, stdout=self.program_log, stderr=subprocess.STDOUT)

    def run(self, argv, check=True, timeout=20):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)
        if check and result.returncode != 0:
            raise Failure('%s failed: %s' % (' '.join(argv), result.stderr.strip()))
        return result.stdout

    def program_output(self):
        self.program_log.flush()
        self.program_log.seek(0)
        return self.program_log.read()

    def assert_program_alive(self):
        code = self.app.poll()
        if code is not None:
            raise Failure('pythagoras exited with status %d; its output:\n%s' % (code, self.program_output()))
        # The event boundary reports every abandoned handler on stderr.
        errors = [line for line in self.program_output().splitlines() if line.startswith('pythagoras:')]
        if errors:
            raise Failure('pythagoras abandoned a handler:\n' + '\n'.join(errors))

    def close(self):
        for process in reversed(self.children):
            # A leader that is gone may have left what it started in its group.
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        if self.program_log:
            self.program_log.close()
        self.home.cleanup()
