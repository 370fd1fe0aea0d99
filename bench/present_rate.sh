#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The window's frame pacing, measured from outside: a live run under a
# virtual X display with every present (SDL_UpdateWindowSurface or
# SDL_RenderPresent) time-stamped
# (bench/present_log_shim), then presents per second and the closest two
# presents for each kind of stretch the trace names: the title and the menu,
# scene 1's waiting passes (a picture that stands while the show polls the
# music), and the drawing phases after them.
#
# usage: bench/present_rate.sh [BUILD_DIR]   (default: build)
#        SECONDS_PLAYED=40, DISPLAY_NUMBER=96, SCREEN=1280x1024,
#        PROGRAM_ARGS (more options, such as --study with SCREEN=2560x1080)
set -eu

build=${1:-build}
played=${SECONDS_PLAYED:-40}
screen=${DISPLAY_NUMBER:-96}
shim=$build/bench/libpresent_log_shim.so
for f in "$build/vantrel" "$shim"; do
  [ -e "$f" ] || { echo "present_rate: no $f (build it first)" >&2; exit 2; }
done
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb ":$screen" -screen 0 "${SCREEN:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$screen" ] && break
  sleep 0.1
done

DISPLAY=":$screen" SDL_AUDIODRIVER=dummy PRESENT_LOG="$work/presents" LD_PRELOAD="$(realpath "$shim")" \
  timeout -s INT "$played" "$build/vantrel" --device 1 --no-warning --trace ${PROGRAM_ARGS:-} >/dev/null 2>"$work/trace" || true

# Trace lines: "12.345 s  frame 865  scene 1 phase 8  order 3 row 32".
awk '
  FNR == NR { if ($2 == "s" && $5 == "scene") { start[$6 "." $8] = $1 } next }
  { t[n++] = $1 }
  END {
    waiting = start["1.2"]; drawing = start["1.8"]
    if (waiting == "" || drawing == "") { print "present_rate: the trace did not reach scene 1 phase 8" > "/dev/stderr"; exit 1 }
    zero = t[0]
    split("title and menu,waiting passes,drawing phases", name, ",")
    from[1] = 0; to[1] = start["1.1"]; from[2] = waiting; to[2] = drawing; from[3] = drawing; to[3] = 1e9
    printf "| stretch | presents per second | closest two presents |\n|---|---|---|\n"
    for (k = 1; k <= 3; ++k) {
      count = 0; closest = 1e18; first = -1; last = -1
      for (i = 0; i < n; ++i) {
        s = (t[i] - zero) / 1e9
        if (s < from[k] + 0.5 || s >= to[k] - 0.5) continue  # half a second off each edge
        if (first < 0) first = t[i]; else if (t[i] - prev < closest) closest = t[i] - prev
        prev = t[i]; last = t[i]; ++count
      }
      if (count > 1) printf "| %s (%.1f s) | %.2f | %.1f ms |\n", name[k], (last - first) / 1e9, (count - 1) / ((last - first) / 1e9), closest / 1e6
    }
  }' "$work/trace" "$work/presents"
