#!/usr/bin/env python3
"""A soak of the whole program under Xvfb: a million X input events unless told otherwise.

    bench/soak.py BUILD_DIR [EVENTS]

Drives BUILD_DIR/pythagoras through XTest as tests/realwindow/bursts.py does: drags with
every button and presses on the check boxes, in bursts with no pause between events and
paced a frame apart, with resizes of the window between them. Samples the program's
resident memory every two seconds; at ten checkpoints, the last at the end, once the window
is idle, compares the screen with the figure of the triangle the drags stored. Prints the
events sent, the resizes, the memory at start, at its peak and at the end, and the
mismatches, and exits 1 on a mismatch or if the program ends or abandons a handler. The
checkpoints' screenshots are kept in BUILD_DIR/soak.
"""
import os
import random
import signal
import sys
import threading
import time

# The scripts it imports stay as they are in the source tree, without compiled copies beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'realwindow'))
from bursts import Triangle, XTest, park_pointer, send_burst, wait_idle  # noqa: E402
from realwindow import Failure, Session, Window, expect  # noqa: E402

DEFAULT_EVENTS = 1_000_000
CHECKPOINTS = 10
SEED = 1000003
SAMPLE_PERIOD = 2.0
FRAME = 1 / 60
# The designed client area first, then sizes wider, narrower and taller than it.
SIZES = [(847, 630), (800, 500), (1024, 768), (1280, 720), (960, 900)]


def status_kib(pid, field):
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            if line.startswith(field + ':'):
                return int(line.split()[1])
    raise Failure('no %s for process %d' % (field, pid))


class MemorySampler(threading.Thread):
    """Reads the program's resident set every SAMPLE_PERIOD seconds until stopped."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.samples = []
        self.stopped = threading.Event()

    def run(self):
        while not self.stopped.wait(SAMPLE_PERIOD):
            try:
                self.samples.append(status_kib(self.pid, 'VmRSS'))
            except (OSError, Failure):
                return


class Paced:
    """Sends through an XTest connection a frame apart, as a steady hand's events come."""

    def __init__(self, xtest):
        self.xtest = xtest

    def move(self, x, y):
        self.xtest.move(x, y)
        time.sleep(FRAME)

    def press(self, button):
        self.xtest.press(button)
        time.sleep(FRAME)

    def release(self, button):
        self.xtest.release(button)
        time.sleep(FRAME)


def megabytes(kib):
    return '%.1f MB' % (kib / 1024)


def soak(program, outdir, events):
    os.makedirs(outdir, exist_ok=True)
    for name in os.listdir(outdir):
        if name.endswith('.png'):
            os.remove(os.path.join(outdir, name))
    rng = random.Random(SEED)
    session = Session(program, outdir, window_manager=False)
    mismatches = []
    resizes = 0
    try:
        window = Window(session)
        size = window.client_size()
        if size != SIZES[0]:
            raise Failure('the client area is %dx%d, not the designed %dx%d' % (size + SIZES[0]))
        triangle = Triangle(rng, SIZES)
        expect(window, triangle.figure(size), os.path.join(outdir, 'start.png'))
        pid = session.app.pid
        start_kib = status_kib(pid, 'VmRSS')
        sampler = MemorySampler(pid)
        sampler.start()
        xtest = XTest(session.env['DISPLAY'])
        started = time.monotonic()
        checkpoint = 0

        def check(name):
            park_pointer(xtest, window)
            wait_idle(session)
            try:
                expect(window, triangle.figure(size), os.path.join(outdir, name + '.png'))
                verdict = 'screen ok'
            except Failure as failure:
                if session.app.poll() is not None:
                    raise
                mismatches.append('%s: %s' % (name, failure))
                verdict = 'MISMATCH'
            print('%-13s %8d events, %4.0f s, %4dx%-3d resident %s, %s' % (
                name, xtest.events, time.monotonic() - started, *size, megabytes(status_kib(pid, 'VmRSS')),
                verdict), flush=True)

        try:
            while xtest.events < events:
                roll = rng.random()
                if roll < 0.05 and triangle.settled():
                    size = rng.choice([s for s in SIZES if s != size])
                    window.resize(*size)
                    resizes += 1
                elif roll < 0.15:
                    left, top, _, _ = window.geometry()
                    paced = Paced(xtest)
                    for _ in range(rng.randint(1, 3)):
                        triangle.drag(paced, (left, top), size)
                        triangle.press_box(paced, (left, top))
                else:
                    send_burst(xtest, window, triangle, rng.randint(5, 40))
                # Each segment is handled before the next, so that what the program holds
                # is what it keeps, not a backlog of events it has yet to read.
                wait_idle(session)
                if checkpoint + 1 < CHECKPOINTS and xtest.events >= (checkpoint + 1) * events / CHECKPOINTS:
                    checkpoint += 1
                    check('checkpoint-%02d' % checkpoint)
            check('end')
            session.assert_program_alive()
            elapsed = time.monotonic() - started
            end_kib = status_kib(pid, 'VmRSS')
            peak_kib = max([start_kib, end_kib] + sampler.samples)
        finally:
            sampler.stopped.set()
            xtest.close()
    finally:
        session.close()

    print()
    print('events      %d XTest events (motion and buttons) and %d resizes in %.0f s, %.0f events/s'
          % (xtest.events, resizes, elapsed, xtest.events / elapsed))
    print('memory      resident %s at start, %s at the peak of %d samples, %s at the end'
          % (megabytes(start_kib), megabytes(peak_kib), len(sampler.samples), megabytes(end_kib)))
    print('screen      %d mismatches in %d checks' % (len(mismatches), checkpoint + 1))
    for mismatch in mismatches:
        print('  ' + mismatch)
    return not mismatches


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    events = int(sys.argv[2]) if len(sys.argv) == 3 else DEFAULT_EVENTS
    # A stopped soak must not leave its X server behind.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit('stopped by SIGTERM'))
    try:
        ok = soak(os.path.join(build, 'pythagoras'), os.path.join(build, 'soak'), events)
    except Failure as failure:
        sys.exit('FAIL: %s' % failure)
    sys.exit(0 if ok else 1)


if __name__ == '__main__':
    main()
