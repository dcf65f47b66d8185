#!/usr/bin/env python3
"""Start-up to the first frame, whole process, headless: the game against a bare
SDL2 program (tools/startup/bare_sdl_start.c), run in turns so that both see the
same machine state. Each game binary runs `--headless --frames 1` on a save made
by a first start, as a player's every later start loads it.

  tools/startup/measure_startup.py [--runs 30] [--callgrind] BUILD_DIR [OTHER_GAME ...]

OTHER_GAME: further grimhollow binaries (an earlier build, say) measured in the
same turns, for paired before/after figures. Wall times are medians (and the
fastest run) in ms; --callgrind adds each program's instruction count, which
stays put on a busy machine.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ENV = dict(os.environ, ALSOFT_DRIVERS="null", SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def game_command(binary, data_dir):
    return [binary, "--headless", "--frames", "1", "--seed", "1", "--data-dir", data_dir,
            "--assets", os.path.join(ROOT, "assets")]


def wall_ms(command):
    start = time.perf_counter()
    result = subprocess.run(command, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = (time.perf_counter() - start) * 1000.0
    if result.returncode != 0:
        sys.exit("failed (%d): %s" % (result.returncode, " ".join(command)))
    return elapsed


def instructions(command):
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "cg.out")
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command,
                                env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        found = re.search(r"Collected : (\d+)", result.stderr)
        if result.returncode != 0 or not found:
            sys.exit("callgrind failed: " + " ".join(command) + "\n" + result.stderr[-2000:])
        return int(found.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("build")
    parser.add_argument("others", nargs="*")
    args = parser.parse_args()

    bare = os.path.join(args.build, "bare_sdl_start")
    font = os.path.join(ROOT, "assets", "fonts", "Body.ttf")
    for needed in [bare, os.path.join(args.build, "grimhollow")] + args.others:
        if not os.access(needed, os.X_OK):
            sys.exit("no program at " + needed + " (build the grimhollow and bare_sdl_start targets)")
    programs = [("bare SDL2", [bare, font])]
    scratch = tempfile.mkdtemp(prefix="gh-startup-")
    try:
        for i, binary in enumerate([os.path.join(args.build, "grimhollow")] + args.others):
            data = os.path.join(scratch, "data%d" % i)
            command = game_command(os.path.abspath(binary), data)
            wall_ms(command)  # the first start writes the save the measured ones load
            programs.append((os.path.abspath(binary), command))
        for _, command in programs:  # warm the page cache
            wall_ms(command)
        times = {name: [] for name, _ in programs}
        for _ in range(args.runs):
            for name, command in programs:
                times[name].append(wall_ms(command))
        bare_median = statistics.median(times["bare SDL2"])
        print("%-60s %9s %9s %7s" % ("program", "median ms", "min ms", "x bare"))
        for name, _ in programs:
            median = statistics.median(times[name])
            print("%-60s %9.1f %9.1f %7.2f" % (name[-60:], median, min(times[name]), median / bare_median))
        if args.callgrind:
            base = None
            for name, command in programs:
                count = instructions(command)
                base = base or count
                print("%-60s %12d instructions (%5.2fx bare)" % (name[-60:], count, count / base))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
