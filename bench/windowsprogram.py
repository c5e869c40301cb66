#!/usr/bin/env python3
"""The Windows program under Wine on Xvfb, next to the bare Win32 window built beside it.

    bench/windowsprogram.py BUILD_DIR [ROUNDS] [NAME=PROGRAM...]

BUILD_DIR is the Windows build (build-windows). The run makes a fresh wine prefix in
BUILD_DIR/bench, an X server and a persistent wineserver, starts each program once
without measuring it, and in each round starts the programs in turn, each round from the next
of them, each four times:
  start   from the program's entry point to the end of its first paint of its window, read
          from Wine's relay trace of CreateWindowExW and EndPaint, time-stamped in ms: the
          round's median of three traced starts
  memory  the program's VmRSS one second after its window shows, untraced
  cpu     the program's processor time per move over a 500-move drag of vertex 1, untraced
and apart from the program, what is Wine's: the time from spawning wine to the program's
entry point, the resident memory of Wine's service processes, and the wineserver's and
the X server's CPU per move. The drag is bench/wholeprogram.py's: a press on vertex 1 at
(-4, 3), then moves 4 ms apart between (-4, 5) and (-4, 3). NAME=PROGRAM adds another build
of the program to every round, so that a change is measured beside the bare window and the
program in the same run. Prints the medians over the rounds and each ratio to the bare
window, and exits 1 when the program misses a target.

The run and everything it starts keep to one processor: under Wine each call to its server
is a round trip between processes, and on a virtual machine a process woken on another
processor may wait for it. In 20 starts of each here, the program's took 46 to 78 ms and the
bare window's 41 to 67; on one processor, 23 to 34 and 19 to 47.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'realwindow'))
import xsession  # noqa: E402
from wholeprogram import MOVES, client_origin, compare, paced_drag, resident_kib, round_order  # noqa: E402

TARGETS = {"start": 1.3, "memory": 1.3, "cpu": 1.3}
# Under Wine one start of a program may take three times as long as the one before it, where a
# drag's CPU per move varies by a tenth: the start is taken more often than the rest.
TRACED_STARTS = 3
UNITS = {"start": "ms", "memory": "KiB", "cpu": "us/move"}
TRACED = "user32.CreateWindowExW;user32.EndPaint"
# The relay trace's time stamps are Wine's tick count, in ms of the raw monotonic clock.
STAMP = re.compile(r"(\d+\.\d{3}):([0-9a-f]{4}):(.*)")
STRINGS = re.compile(r'L"(?:[^"\\]|\\.)*"')


def first_paint(trace):
    """The program's entry and the end of its first paint of its top-level window, in
    seconds of the raw monotonic clock, or None while the trace has not come so far."""
    # The calls still open, by thread: a call's return follows the calls that it made, on
    # its own thread, while other threads' lines come between.
    entry, calls, window, painting = None, {}, None, None
    for line in trace.splitlines():
        match = STAMP.match(line)
        if not match:
            continue
        stamp, thread, text = float(match.group(1)), match.group(2), match.group(3)
        if entry is None:
            if text.startswith("Starting thread proc"):
                entry = stamp
        elif text.startswith("Call user32.CreateWindowExW("):
            # Arguments in order; the parent, the ninth, is zero for a top-level window.
            calls.setdefault(thread, []).append(STRINGS.sub("", text[len("Call user32.CreateWindowExW("):]).split(","))
        elif text.startswith("Ret  user32.CreateWindowExW(") and calls.get(thread):
            # A call made before the entry point is not on the list, nor is its return counted.
            parent = int(calls[thread].pop()[8], 16)
            handle = int(re.search(r"retval=([0-9a-f]+)", text).group(1), 16)
            if window is None and parent == 0 and handle != 0:
                window = handle
        elif text.startswith("Call user32.EndPaint("):
            painting = int(text[len("Call user32.EndPaint("):].split(",")[0], 16) == window
        elif text.startswith("Ret  user32.EndPaint(") and painting:
            return entry, stamp
    return None


def wine_processes(exclude):
    """The process ids of everything running in the run's prefix but the program."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == exclude:
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as environment:
                if ("WINEPREFIX=" + os.environ["WINEPREFIX"]).encode() in environment.read().split(b"\0"):
                    found.append(int(name))
        except OSError:
            continue
    return found


def make_prefix(prefix):
    """A fresh prefix and its persistent server, on the display in the environment: Wine's
    desktop process, which wineboot starts, stays on the display that it first met."""
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(prefix)
    # The server and Wine's services outlive the commands that start them: no pipes to them.
    subprocess.run(["wineserver", "--persistent"], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(prefix + ".log", "w") as log:
        subprocess.run(["wineboot", "--init"], check=True, stdin=subprocess.DEVNULL, stdout=log,
                       stderr=subprocess.STDOUT, timeout=120)
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude", "/t", "REG_SZ",
                    "/d", TRACED, "/f"], check=True, stdout=subprocess.DEVNULL, timeout=60)


def stop(process):
    process.kill()
    process.wait()
    time.sleep(0.3)


def traced_start(program, workdir):
    """Wine's start and the program's, from one traced start; or None where the program
    ended or went 30 s without painting its window, with what happened and the trace's
    last line."""
    with tempfile.TemporaryFile("w+", dir=workdir) as trace:
        spawned = time.clock_gettime(time.CLOCK_MONOTONIC_RAW)
        process = subprocess.Popen(["wine", program], env=dict(os.environ, WINEDEBUG="+timestamp,+relay"),
                                   stdout=subprocess.DEVNULL, stderr=trace)
        try:
            deadline = time.monotonic() + 30
            while True:
                # Asked before the trace is read, so that a program that has ended has written all of it.
                ended = process.poll() is not None
                trace.seek(0)
                text = trace.read()
                times = first_paint(text)
                if times:
                    break
                if ended or time.monotonic() > deadline:
                    last_line = (text.strip().splitlines() or ["(nothing)"])[-1]
                    return None, f"{'ended' if ended else 'no first paint within 30 s'}; the trace ended at: {last_line}"
                time.sleep(0.05)
        finally:
            stop(process)
    entry, painted = times
    return {"wine start": (entry - spawned) * 1e3, "start": (painted - entry) * 1e3}, None


def measure_start(program, workdir):
    """Wine's start and the program's. Now and then Wine stalls a start for good, the bare
    window's as well as the program's (about one in two hundred here): such a start is
    reported and taken again, once."""
    for _ in range(2):
        times, failure = traced_start(program, workdir)
        if times:
            return times
        print(f"  {program}: {failure[:200]}", flush=True)
    raise RuntimeError(f"{program}: no first paint, twice")


def measure_running(program, xserver):
    """The program's memory and its CPU per drag move, and what Wine and X spend meanwhile."""
    process = subprocess.Popen(["wine", program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        origin = client_origin(process.pid)
        time.sleep(1)
        memory = resident_kib(process.pid)
        services = wine_processes(process.pid)
        wine_memory = sum(resident_kib(pid) for pid in services)
        wineserver = next(pid for pid in services if open(f"/proc/{pid}/comm").read().startswith("wineserver"))
        cpu, server_cpu, x_cpu = paced_drag(origin, (process.pid, wineserver, xserver))
        return {"memory": memory, "cpu": cpu, "wine memory": wine_memory, "wine processes": len(services),
                "wineserver cpu": server_cpu, "xcpu": x_cpu}
    finally:
        stop(process)


def main():
    arguments = sys.argv[1:]
    others = [argument.split("=", 1) for argument in arguments if "=" in argument]
    plain = [argument for argument in arguments if "=" not in argument]
    if len(plain) not in (1, 2):
        sys.exit(__doc__)
    build = os.path.abspath(plain[0])
    rounds = int(plain[1]) if len(plain) == 2 else 5
    programs = {"pythagoras": os.path.join(build, "pythagoras.exe"),
                **{name: os.path.abspath(program) for name, program in others},
                "bare window": os.path.join(build, "bench", "barewindow.exe")}
    workdir = os.path.join(build, "bench")
    os.environ.update(WINEPREFIX=os.path.join(workdir, "wineprefix"), WINEARCH="win64", WINEDEBUG="-all",
                      WINEDLLOVERRIDES="mscoree,mshtml=")
    # Inherited by the X server, Wine's server and services and the programs.
    os.sched_setaffinity(0, {max(os.sched_getaffinity(0))})
    started = time.monotonic()
    session = xsession.Session("windowsprogram-home-")
    try:
        session.start_xvfb((1280, 1024))
        os.environ["DISPLAY"] = session.env["DISPLAY"]
        xserver = session.children[0].pid
        make_prefix(os.environ["WINEPREFIX"])
        # A fresh prefix is busy for a while after wineboot, and the first start of each
        # program maps its files from disk: one start of each before the rounds, not counted.
        for program in programs.values():
            measure_start(program, workdir)
        results = {name: [] for name in programs}
        for round_number in range(rounds):
            for name in round_order(programs, round_number):
                starts = [measure_start(programs[name], workdir) for _ in range(TRACED_STARTS)]
                start = {key: statistics.median(traced[key] for traced in starts) for key in starts[0]}
                results[name].append({**start, **measure_running(programs[name], xserver)})
    finally:
        subprocess.run(["wineserver", "--kill"], timeout=30)
        session.close()

    # Other work on the machine lengthens the starts most: the load says how busy it was.
    print(f"{time.monotonic() - started:.0f} s in all, load average {os.getloadavg()[0]:.1f}")
    medians, missed = compare(results, TARGETS, UNITS)
    mine, bare = medians["pythagoras"], medians["bare window"]
    print("  Wine's, apart from the program's:")
    for key, unit in (("wine start", "ms from spawning wine to the entry point"),
                      ("wine memory", "KiB resident in Wine's service processes"),
                      ("wineserver cpu", "us/move in the wineserver"), ("xcpu", "us/move in the X server")):
        print(f"       {key:14}: pythagoras {mine[key]:.1f}, bare window {bare[key]:.1f} {unit}")
    print(f"       ({mine['wine processes']:.0f} service processes beside the program)")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
