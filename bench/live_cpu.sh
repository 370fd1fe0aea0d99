#!/bin/sh
# Live playback's CPU use: the show in its window on a virtual X display,
# with SDL's dummy audio driver, at the default window size. Prints the CPU
# time of the vantrel process over 60 s of song (from 10 s to 70 s after its
# start) divided by that wall time, then stops it with Ctrl+C's signal, which
# must end it with status 0.
#
# usage: bench/live_cpu.sh [PROGRAM]   (default: build/vantrel)
#        SECONDS_MEASURED=60, DISPLAY_NUMBER=97: another span or display
set -eu

program=${1:-build/vantrel}
span=${SECONDS_MEASURED:-60}
screen=${DISPLAY_NUMBER:-97}
[ -x "$program" ] || { echo "live_cpu: no program at $program" >&2; exit 2; }
if [ -e "/tmp/.X$screen-lock" ]; then
  echo "live_cpu: display :$screen is taken (set DISPLAY_NUMBER)" >&2
  exit 2
fi

Xvfb ":$screen" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
player=
cleanup() {
  [ -n "$player" ] && kill -INT "$player" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$screen" ] && break
  sleep 0.1
done

# A shell without job control starts background programs with Ctrl+C's
# signal ignored; the player gets it back, as from a terminal.
SDL_AUDIODRIVER=dummy DISPLAY=":$screen" env --default-signal=INT "$program" --device 1 >/dev/null 2>&1 &
player=$!

# utime + stime of the process, in clock ticks (fields 14 and 15; the name
# in field 2 may hold blanks, so count from the closing parenthesis).
cpu_ticks() { sed 's/^.*) //' "/proc/$player/stat" | awk '{ print $12 + $13 }'; }
now_ns() { date +%s%N; }

sleep 10
first_cpu=$(cpu_ticks); first_wall=$(now_ns)
sleep "$span"
last_cpu=$(cpu_ticks); last_wall=$(now_ns)
window=$(DISPLAY=":$screen" xdotool search --name '^Vantrel' getwindowgeometry 2>/dev/null | sed -n 's/^ *Geometry: //p' | head -n 1)

kill -INT "$player"
status=0
wait "$player" || status=$?
player=

ticks_per_second=$(getconf CLK_TCK)
awk -v c0="$first_cpu" -v c1="$last_cpu" -v w0="$first_wall" -v w1="$last_wall" -v hz="$ticks_per_second" \
    -v window="${window:-unknown}" -v status="$status" 'BEGIN {
  cpu = (c1 - c0) / hz; wall = (w1 - w0) / 1e9
  printf "live playback, window %s: %.2f s CPU in %.2f s wall = %.2f%% of one core; exit status %d\n",
         window, cpu, wall, 100 * cpu / wall, status
}'
[ "$status" -eq 0 ]
