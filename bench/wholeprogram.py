#!/usr/bin/env python3
"""The whole program under Xvfb, next to the bare window built in the same tree.

    bench/wholeprogram.py BUILD_DIR [ROUNDS]

Each round starts both programs in turn on one Xvfb screen with openbox and measures:
  start   time from spawning the program to the first screenshot showing the figure's blue
  memory  VmRSS one second after that
  cpu     the program's utime+stime per move over a 500-move drag of vertex 1
  xcpu    the X server's utime+stime per move over the same drag
The drag presses on vertex 1 at (-4, 3) and moves the pointer 4 ms apart between (-4, 5)
and (-4, 3), two units each time, so that every move is a drag step. Prints the medians
over the rounds and each ratio to the bare window, and exits 1 when a target is missed.
"""
import os
import statistics
import subprocess
import sys
import time

DISPLAY = ":87"
MOVES = 500
WIDTH, HEIGHT = 847, 630
TARGETS = {"start": 1.15, "memory": 1.2, "cpu": 0.5, "xcpu": 1.0}
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def run(*command, timeout=60):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=timeout).stdout


def client_origin(pid):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True, timeout=10).stdout.split()
        if found:
            geometry = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell",
                                                                found[-1]).split())
            return int(geometry["X"]), int(geometry["Y"])
        time.sleep(0.05)
    raise RuntimeError(f"no window for process {pid}")


def pixel(origin, x, y):
    # The world window of the designed client area: x from -15 to 15, the same unit on y.
    unit = WIDTH / 30
    top = 15 * HEIGHT / WIDTH
    return origin[0] + round((x + 15) * unit), origin[1] + round((top - y) * unit)


def paced_drag(origin, processes):
    """The drag of vertex 1 in the client area at origin; returns the CPU time, in us per
    move, that each of the processes spent on it."""
    press, away = pixel(origin, -4, 3), pixel(origin, -4, 5)
    run("xdotool", "mousemove", *map(str, press), "mousedown", "1")
    time.sleep(0.5)
    moves = []
    for i in range(MOVES):
        moves += ["mousemove", *map(str, away if i % 2 == 0 else press), "sleep", "0.004"]
    before = [cpu_seconds(pid) for pid in processes]
    run("xdotool", *moves)
    time.sleep(0.5)
    after = [cpu_seconds(pid) for pid in processes]
    run("xdotool", "mouseup", "1")
    return [(spent - was) / MOVES * 1e6 for spent, was in zip(after, before)]


def measure(program, probe, xserver):
    pid_text, milliseconds = run(probe, program).split()
    pid = int(pid_text)
    try:
        time.sleep(1)
        memory = resident_kib(pid)
        cpu, xcpu = paced_drag(client_origin(pid), (pid, xserver))
        return {"start": float(milliseconds), "memory": memory, "cpu": cpu, "xcpu": xcpu}
    finally:
        subprocess.run(["kill", str(pid)], check=True)
        while os.path.exists(f"/proc/{pid}") and open(f"/proc/{pid}/stat").read().split()[2] != "Z":
            time.sleep(0.05)
        time.sleep(0.3)


def compare(results, targets, units):
    """Prints the medians over the rounds of every measurement that has a target, for the
    program and the bare window, with their ratio; returns all medians and whether a target
    was missed."""
    medians = {name: {key: statistics.median(r[key] for r in rows) for key in rows[0]}
               for name, rows in results.items()}
    mine, bare = medians["pythagoras"], medians["bare window"]
    print(f"medians of {len(results['pythagoras'])} rounds, {os.cpu_count()} cores, {MOVES} moves per drag")
    missed = False
    for key, limit in targets.items():
        ratio = mine[key] / bare[key]
        ok = ratio <= limit
        missed |= not ok
        print(f"  {'ok  ' if ok else 'MISS'} {key:6}: pythagoras {mine[key]:.1f} {units[key]}, "
              f"bare window {bare[key]:.1f} {units[key]}, ratio {ratio:.2f} (target <= {limit})")
    return medians, missed


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) == 3 else 5
    programs = {"pythagoras": os.path.join(build, "pythagoras"),
                "bare window": os.path.join(build, "bench", "barewindow")}
    probe = os.path.join(build, "bench", "firstpaint")

    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = DISPLAY
    os.environ.pop("QT_QPA_PLATFORM", None)
    window_manager = None
    try:
        time.sleep(1)
        window_manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        results = {name: [] for name in programs}
        for _ in range(rounds):
            for name, program in programs.items():
                results[name].append(measure(program, probe, xvfb.pid))
    finally:
        if window_manager:
            window_manager.terminate()
            window_manager.wait()
        xvfb.terminate()
        xvfb.wait()

    units = {"start": "ms", "memory": "KiB", "cpu": "us/move", "xcpu": "us/move"}
    _, missed = compare(results, TARGETS, units)
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
