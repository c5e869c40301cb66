#!/usr/bin/env python3
"""Runs pythagoras_bench with repetitions and checks the drawing budgets on the medians.

    bench/budgets.py BUILD_DIR [REPETITIONS]

Budgets: a drag step with the repaint of what it changed, timed together as the user waits
for them, costs at most 1.3 times the floor, a bare painter drawing the same figure in the
same run, at both sizes; and it stays below 1 ms at the 4K size.
Exits 1 when a budget is missed.

It also sets the window's way of repainting what a drag step changed beside simpler ones, and
names the simplest whose drag step and repaint stays within 10% of the fastest at both sizes.
"""
import json
import os
import subprocess
import sys

SIZES = {"847x630 @1": "w:847/h:630/dpr:1", "1920x1080 @2": "w:1920/h:1080/dpr:2"}
# Simplest first; the last is the window's own.
MARKINGS = {
    "the whole window": "DragStepRepaintMarkedBy/WholeWindow",
    "both drawings whole, on tiles": "DragStepRepaintOfDrawnTiles",
    "changed items, their boxes": "DragStepRepaintMarkedBy/Boxes",
    "changed items, on tiles (the window's)": "DragStepRepaint",
}


def medians(binary, repetitions):
    output = subprocess.run(
        [binary, f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    result = {}
    for row in json.loads(output)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            assert row["time_unit"] == "us", row
            name = row["run_name"].removesuffix("/manual_time").split("/iterations:")[0]
            result[name] = row["real_time"]
    return result


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    binary = os.path.join(sys.argv[1], "bench", "pythagoras_bench")
    repetitions = int(sys.argv[2]) if len(sys.argv) == 3 else 15
    times = medians(binary, repetitions)
    print(f"medians of {repetitions} repetitions, {os.cpu_count()} cores")
    for size, suffix in SIZES.items():
        print(f"  {size}: " + ", ".join(
            f"{case} {times[f'{case}/{suffix}']:.0f} us"
            for case in ("DragStep", "Compose", "DragStepRepaint", "CheckClick", "FullRedraw", "Floor")))

    print("finding what a drag step changed (drag step and repaint)")
    within = {}
    for size, suffix in SIZES.items():
        best = min(times[f"{row}/{suffix}"] for row in MARKINGS.values())
        for name, row in MARKINGS.items():
            ratio = times[f"{row}/{suffix}"] / best
            within.setdefault(name, True)
            within[name] &= ratio <= 1.1
            print(f"  {size}: {name} {times[f'{row}/{suffix}']:.0f} us, {ratio:.2f} of the fastest")
    chosen = next((name for name in MARKINGS if within[name]), None)
    print(f"  simplest within 10% of the fastest at both sizes: {chosen or 'none'}")

    missed = False

    def check(label, value, limit, unit=""):
        nonlocal missed
        ok = value <= limit
        missed |= not ok
        print(f"  {'ok  ' if ok else 'MISS'} {label}: {value:.2f}{unit} (budget {limit}{unit})")

    print("budgets")
    for size, suffix in SIZES.items():
        check(f"DragStepRepaint / Floor at {size}",
              times[f"DragStepRepaint/{suffix}"] / times[f"Floor/{suffix}"], 1.3)
    check("DragStepRepaint at 1920x1080 @2", times[f"DragStepRepaint/{SIZES['1920x1080 @2']}"] / 1000, 1.0, " ms")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
