#!/usr/bin/env python3
"""The whole program under Xvfb, next to the bare window built in the same tree.

    bench/wholeprogram.py BUILD_DIR [ROUNDS] [NAME=PROGRAM...]

Each round starts the programs in turn, each round from the next of them, on one Xvfb
screen with openbox and measures:
  start     time from spawning the program to the first look at the screen finding the
            figure's blue
  startcpu  the processor time of all the program's threads by then
  memory    VmRSS one second after that
  cpu       the program's processor time per move over a 500-move drag of vertex 1
  xcpu      the X server's processor time per move over the same drag
and then starts each again under a font configuration of a thousand faces (start and
memory only). The drag presses on vertex 1 at (-4, 3) and moves the pointer 4 ms apart
between (-4, 5) and (-4, 3), two units each time, so that every move is a drag step. NAME=PROGRAM adds another build of the program to every round, so that a
change is measured beside the bare window in the same run. Prints the medians over the
rounds and each ratio to the bare window, and exits 1 when a target is missed.

The thousand faces are Debian's font packages, fetched with apt-get download and unpacked
into BUILD_DIR/bench/manyfonts on the first run, never installed.
"""
import glob
import os
import statistics
import subprocess
import sys
import time

MOVES = 500
WIDTH, HEIGHT = 847, 630
TARGETS = {"start": 1.15, "startcpu": 1.15, "memory": 1.15, "cpu": 0.5, "xcpu": 1.0}
# The program's start may differ by this much between the machine's fonts and a thousand.
FONTS_INDEPENDENCE = 0.05
# About a thousand faces in all: Noto's core and user-interface faces and a few families
# with many weights.
FONT_PACKAGES = ["fonts-noto-core", "fonts-noto-ui-core", "fonts-noto-ui-extra", "fonts-mplus",
                 "fonts-texgyre", "fonts-junicode", "fonts-cmu", "fonts-lato"]


def cpu_seconds(pid):
    """The processor time of the process's live threads, in seconds, counted by the scheduler
    in nanoseconds: utime and stime come in clock ticks of 10 ms, 20 us a move over a drag of
    500. A thread that ends between two readings takes its time with it."""
    total = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue
    return total / 1e9


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def run(*command, timeout=60, env=None):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=timeout,
                          env=env).stdout


def many_fonts_configuration(build):
    """A font configuration of its own with about a thousand faces; returns its file."""
    folder = os.path.join(os.path.abspath(build), "bench", "manyfonts")
    configuration = os.path.join(folder, "fonts.conf")
    if not os.path.exists(configuration):
        packages = os.path.join(folder, "packages")
        os.makedirs(packages, exist_ok=True)
        subprocess.run(["apt-get", "download", *FONT_PACKAGES], cwd=packages, check=True,
                       capture_output=True, timeout=600)
        for package in glob.glob(os.path.join(packages, "*.deb")):
            run("dpkg", "-x", package, os.path.join(folder, "faces"))
        with open(configuration + ".new", "w") as written:
            written.write(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{os.path.join(folder, "faces")}</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>{os.path.join(folder, "cache")}</cachedir>
</fontconfig>
""")
        os.replace(configuration + ".new", configuration)
    # Caches made now, so that no run pays for scanning the faces.
    run("fc-cache", timeout=600, env=dict(os.environ, FONTCONFIG_FILE=configuration))
    return configuration


def face_count(configuration=None):
    env = {key: value for key, value in os.environ.items() if key != "FONTCONFIG_FILE"}
    if configuration:
        env["FONTCONFIG_FILE"] = configuration
    listed = run("fc-list", env=env)
    return len(listed.splitlines())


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


def measure(program, probe, xserver, fonts=None):
    """One start of the program; with fonts, under that font configuration and no drag."""
    env = dict(os.environ, FONTCONFIG_FILE=fonts) if fonts else None
    pid_text, milliseconds, cpu_milliseconds = run(probe, program, env=env).split()
    pid = int(pid_text)
    try:
        time.sleep(1)
        result = {"start": float(milliseconds), "startcpu": float(cpu_milliseconds), "memory": resident_kib(pid)}
        if fonts:
            return result
        cpu, xcpu = paced_drag(client_origin(pid), (pid, xserver))
        return dict(result, cpu=cpu, xcpu=xcpu)
    finally:
        subprocess.run(["kill", str(pid)], check=True)
        while os.path.exists(f"/proc/{pid}") and open(f"/proc/{pid}/stat").read().split()[2] != "Z":
            time.sleep(0.05)
        time.sleep(0.3)


def medians(results):
    return {name: {key: statistics.median(row[key] for row in rows) for key in rows[0]}
            for name, rows in results.items()}


def compare(results, targets, units):
    """Prints the medians over the rounds of every measurement that has a target, for each
    build of the program and the bare window, with their ratio; returns all medians and
    whether the program, the build under test, missed a target."""
    found = medians(results)
    bare = found["bare window"]
    print(f"medians of {len(results['pythagoras'])} rounds, {os.cpu_count()} cores, {MOVES} moves per drag")
    missed = False
    for name, mine in found.items():
        if name != "bare window":
            missed |= print_ratios(mine, bare, targets, units, name + " ") and name == "pythagoras"
    return found, missed


def print_ratios(mine, bare, targets, units, name=""):
    """Prints a line for each target: a build's median beside the bare window's, with their
    ratio; returns whether the build missed one."""
    missed = False
    for key, limit in targets.items():
        ratio = mine[key] / bare[key]
        ok = ratio <= limit
        missed |= not ok
        print(f"  {'ok  ' if ok else 'MISS'} {key:8}: {name}{mine[key]:.1f} {units[key]}, bare window "
              f"{bare[key]:.1f} {units[key]}, ratio {ratio:.2f} (target <= {limit})")
    return missed


def round_order(programs, round_number):
    """The programs' names in the order in which a round starts them. The first start of a
    round is slower than the others (by 0.07 of the bare window's in a quiet run), so each
    round begins with the next program."""
    names = list(programs)
    shift = round_number % len(names)
    return names[shift:] + names[:shift]


def main():
    arguments = sys.argv[1:]
    others = [argument.split("=", 1) for argument in arguments if "=" in argument]
    plain = [argument for argument in arguments if "=" not in argument]
    if len(plain) not in (1, 2):
        sys.exit(__doc__)
    build = plain[0]
    rounds = int(plain[1]) if len(plain) == 2 else 5
    programs = {"pythagoras": os.path.join(build, "pythagoras"), **dict(others),
                "bare window": os.path.join(build, "bench", "barewindow")}
    probe = os.path.join(build, "bench", "firstpaint")
    many_fonts = many_fonts_configuration(build)
    load_before = os.getloadavg()

    # Xvfb picks a free display and names it on the pipe: other runs may share the machine.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as named:
        os.environ["DISPLAY"] = ":" + named.readline().strip()
    os.environ.pop("QT_QPA_PLATFORM", None)
    os.environ.pop("FONTCONFIG_FILE", None)
    window_manager = None
    try:
        time.sleep(1)
        window_manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        results = {name: [] for name in programs}
        with_many_fonts = {name: [] for name in programs}
        for round_number in range(rounds):
            order = round_order(programs, round_number)
            for name in order:
                results[name].append(measure(programs[name], probe, xvfb.pid))
            for name in order:
                with_many_fonts[name].append(measure(programs[name], probe, xvfb.pid, many_fonts))
    finally:
        if window_manager:
            window_manager.terminate()
            window_manager.wait()
        xvfb.terminate()
        xvfb.wait()

    machine, many = medians(results), medians(with_many_fonts)
    bare = machine["bare window"]
    units = {"start": "ms", "startcpu": "ms", "memory": "KiB", "cpu": "us/move", "xcpu": "us/move"}
    load_after = os.getloadavg()
    print(f"medians of {rounds} rounds, {os.cpu_count()} cores, {MOVES} moves per drag, "
          f"load average {load_before[0]:.1f} before, {load_after[0]:.1f} after")
    missed = False
    for name, mine in machine.items():
        if name == "bare window":
            continue
        print(name)
        missed |= print_ratios(mine, bare, TARGETS, units) and name == "pythagoras"
    print(f"under {face_count(many_fonts)} faces (the machine has {face_count()})")
    for name, mine in many.items():
        if name == "bare window":
            continue
        print(name)
        for key in ("start", "startcpu", "memory"):
            ratio = mine[key] / many["bare window"][key]
            ok = ratio <= TARGETS[key]
            missed |= name == "pythagoras" and not ok
            print(f"  {'ok  ' if ok else 'MISS'} {key:8}: {mine[key]:.1f} {units[key]}, bare window "
                  f"{many['bare window'][key]:.1f} {units[key]}, ratio {ratio:.2f} (target <= {TARGETS[key]})")
        for key in ("start", "startcpu"):
            change = mine[key] / machine[name][key] - 1
            ok = abs(change) <= FONTS_INDEPENDENCE
            missed |= name == "pythagoras" and not ok
            print(f"  {'ok  ' if ok else 'MISS'} {key} against the machine's fonts: {change:+.1%} "
                  f"(target within {FONTS_INDEPENDENCE:.0%})")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
