#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A headless run's cost against its floor, libxmp alone playing the song
# once through muted (bench/bare_song_render): the whole show headless,
# nothing captured, and the same from --start 5.12 (the last phase but
# one, so a replay of nearly the whole show). Each round runs the three
# back to back, so a busy machine slows them alike; the table gives the
# medians over the rounds of wall time and of CPU time (the program and
# its child, the song's check), and the ratios of the medians.
#
# usage: bench/headless_cost.sh [BUILD_DIR]   (default: build)
#        ROUNDS=9: another number of rounds
set -eu

build=${1:-build}
rounds=${ROUNDS:-9}
for p in "$build/vantrel" "$build/bench/bare_song_render"; do
  [ -x "$p" ] || { echo "headless_cost: no program at $p (build it first)" >&2; exit 2; }
done

python3 - "$build" "$rounds" <<'PY'
import os, resource, statistics, subprocess, sys, time
build, rounds = sys.argv[1], int(sys.argv[2])
cases = [
    ("floor", [os.path.join(build, "bench", "bare_song_render"), os.path.join(build, "Vantrel.003")]),
    ("whole", [os.path.join(build, "vantrel"), "--headless"]),
    ("start", [os.path.join(build, "vantrel"), "--headless", "--start", "5.12"]),
]
wall = {name: [] for name, _ in cases}
cpu = {name: [] for name, _ in cases}
for _ in range(rounds):
    for name, command in cases:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall[name].append(time.monotonic() - start)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu[name].append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
med = {k: (statistics.median(wall[k]), statistics.median(cpu[k])) for k in wall}
load = os.getloadavg()[0]
print("| headless, median of %d rounds (load %.0f) | wall | CPU | against |" % (rounds, load))
print("|---|---|---|---|")
print("| libxmp alone, the song once through muted (`bare_song_render`) | %.3f s | %.3f s | the floor |" % med["floor"])
print("| the whole show headless, nothing captured | %.3f s | %.3f s | %.2f× / %.2f× the floor |"
      % (med["whole"] + (med["whole"][0] / med["floor"][0], med["whole"][1] / med["floor"][1])))
print("| the same from `--start 5.12` | %.3f s | %.3f s | %.2f× / %.2f× the whole show |"
      % (med["start"] + (med["start"][0] / med["whole"][0], med["start"][1] / med["whole"][1])))
PY
