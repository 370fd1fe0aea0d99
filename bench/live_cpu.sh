#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Live playback's CPU use against its floor. For each case, on its own
# virtual X display: the show in its window (SDL's dummy audio driver,
# output 1; from the start, or from scene 3, which draws every frame),
# then bench/bare_present_loop handing a window of the same size
# to the display at the same rate with nothing to draw. Each is measured
# over SECONDS_MEASURED s of wall time (the show from 10 s after its start,
# in scene 1's waiting passes and the first drawing phases), as CPU time of
# the program and of the X server, in % of one core. The show is measured
# twice: as it plays, and with the window's timeline kept up by the pointer
# moving over it (bench/pointer_sweep). A second table measures both of the
# window's paths (--renderer software and card) against a bare loop of the
# same kind, in windows from 320x240 to fullscreen 3840x2160. A third
# measures the study view: scene 3 on each path with --study and without,
# on one X server.
#
# usage: bench/live_cpu.sh [BUILD_DIR]   (default: build)
#        SECONDS_MEASURED=60, DISPLAY_NUMBER=97: another span or display
#        TABLES=cpu, paths or study: only that table (or a list of them)
set -eu

build=${1:-build}
span=${SECONDS_MEASURED:-60}
screen=${DISPLAY_NUMBER:-97}
program=$build/vantrel
bare=$build/bench/bare_present_loop
sweep=$build/bench/pointer_sweep
for p in "$program" "$bare" "$sweep"; do
  [ -x "$p" ] || { echo "live_cpu: no program at $p (build it first)" >&2; exit 2; }
done
if [ -e "/tmp/.X$screen-lock" ]; then
  echo "live_cpu: display :$screen is taken (set DISPLAY_NUMBER)" >&2
  exit 2
fi

xvfb= player= mover=
cleanup() {
  [ -n "$mover" ] && kill "$mover" 2>/dev/null || true
  [ -n "$player" ] && kill -INT "$player" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# utime + stime of a process, in clock ticks (fields 14 and 15; the name in
# field 2 may hold blanks, so count from the closing parenthesis).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
now_ns() { date +%s%N; }
hz=$(getconf CLK_TCK)

# measure NAME SETTLE: CPU of $player and of the X server over the span,
# after SETTLE seconds; prints "NAME program% server%".
measure() {
  sleep "$2"
  p0=$(cpu_ticks "$player"); x0=$(cpu_ticks "$xvfb"); w0=$(now_ns)
  sleep "$span"
  p1=$(cpu_ticks "$player"); x1=$(cpu_ticks "$xvfb"); w1=$(now_ns)
  awk -v n="$1" -v p0="$p0" -v p1="$p1" -v x0="$x0" -v x1="$x1" -v w0="$w0" -v w1="$w1" -v hz="$hz" \
      'BEGIN { wall = (w1 - w0) / 1e9; printf "%s %.2f %.2f\n", n, 100 * (p1 - p0) / hz / wall, 100 * (x1 - x0) / hz / wall }'
}

# start_xvfb DESKTOP: an X server of that size on :$screen, once it takes
# clients; stop_xvfb ends it.
start_xvfb() {
  Xvfb ":$screen" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$screen" ] && break
    sleep 0.1
  done
}
stop_xvfb() {
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  xvfb=
}

# run_case LABEL DESKTOP SCALE_ARGS WIDTH HEIGHT
run_case() {
  start_xvfb "$2"
  # A shell without job control starts background programs with Ctrl+C's
  # signal ignored; the player gets it back, as from a terminal.
  start_show() {
    # shellcheck disable=SC2086
    SDL_AUDIODRIVER=dummy DISPLAY=":$screen" env --default-signal=INT "$program" --device 1 --no-warning $3 \
      >/dev/null 2>&1 &
    player=$!
  }
  start_show "$@"
  show=$(measure show 10)
  kill -INT "$player"; wait "$player" || true
  # The window is centred on the desktop; its timeline is the bottom 44
  # rows of the picture (88 from 800 rows on).
  desktop_width=${2%x*} desktop_height=${2#*x}
  dot=1; [ "$5" -ge 800 ] && dot=2
  start_show "$@"
  DISPLAY=":$screen" "$sweep" $((desktop_width / 2)) $(((desktop_height + $5) / 2 - 20 * dot)) $((span + 14)) &
  mover=$!
  timeline=$(measure timeline 10)
  kill -INT "$player"; wait "$player" || true
  kill "$mover" 2>/dev/null || true; wait "$mover" 2>/dev/null || true
  mover=
  DISPLAY=":$screen" "$bare" "$4" "$5" $((span + 4)) &
  player=$!
  floor=$(measure bare 2)
  wait "$player" || true
  player=
  stop_xvfb
  echo "$show $floor $timeline" | awk -v label="$1" -v size="$4x$5" '{
    show = $2 + $3; bare = $5 + $6; timeline = $8 + $9
    printf "| %s, %s window | show %.2f %% + X server %.2f %% = %.2f %% | bare loop %.2f %% + X server %.2f %% = %.2f %% | %.1fx | timeline shown %.2f %% + X server %.2f %% = %.2f %% | %.2fx |\n",
           label, size, $2, $3, show, $5, $6, bare, show / bare, $8, $9, timeline, timeline / show
  }'
}

# paths_case LABEL DESKTOP SHOW_ARGS WIDTH HEIGHT: the show from scene 3 on
# each path and the bare loop of each kind, on one X server.
paths_case() {
  start_xvfb "$2"
  row="| $1"
  for path in software card; do
    # shellcheck disable=SC2086
    SDL_AUDIODRIVER=dummy DISPLAY=":$screen" env --default-signal=INT "$program" --device 1 --no-warning \
      --start 3 --renderer "$path" $3 >/dev/null 2>&1 &
    player=$!
    show=$(measure show 6)
    kill -INT "$player"; wait "$player" || true
    bare_kind=; [ "$path" = card ] && bare_kind=renderer
    # shellcheck disable=SC2086
    DISPLAY=":$screen" "$bare" "$4" "$5" $((span + 3)) $bare_kind &
    player=$!
    floor=$(measure bare 2)
    wait "$player" || true
    player=
    row="$row $(echo "$show $floor" | awk '{ printf "| %.2f %% + %.2f %% = %.2f %% | %.2f %% | %.1fx", $2, $3, $2 + $3, $5 + $6, ($2 + $3) / ($5 + $6) }')"
    eval "total_$path=\$(echo \"\$show\" | awk '{ print \$2 + \$3 }')"
  done
  stop_xvfb
  # shellcheck disable=SC2154
  echo "$row | $(awk -v c="$total_card" -v s="$total_software" 'BEGIN { printf "%.2fx", c / s }') |"
}

# study_case LABEL DESKTOP SHOW_ARGS: the show from scene 3 on each path,
# without the study view and with it, on one X server.
study_case() {
  start_xvfb "$2"
  row="| $1"
  for path in software card; do
    for study in "" --study; do
      # shellcheck disable=SC2086
      SDL_AUDIODRIVER=dummy DISPLAY=":$screen" env --default-signal=INT "$program" --device 1 --no-warning \
        --start 3 --renderer "$path" $study $3 >/dev/null 2>&1 &
      player=$!
      eval "cpu_$path${study:+_study}=\$(measure show 6)"
      kill -INT "$player"; wait "$player" || true
      player=
    done
  done
  stop_xvfb
  # shellcheck disable=SC2154
  for figures in "$cpu_software $cpu_software_study" "$cpu_card $cpu_card_study"; do
    row="$row $(echo "$figures" | awk '{ printf "| %.2f %% + %.2f %% = %.2f %% | %.2f %% + %.2f %% = %.2f %% | %.2fx", $2, $3, $2 + $3, $5, $6, $5 + $6, ($5 + $6) / ($2 + $3) }')"
  done
  echo "$row |"
}

wanted() { case " ${TABLES:-cpu paths study} " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }

if wanted cpu; then
  echo "| live playback, % of one core over ${span} s | the show | a bare present loop | ratio | the show, timeline shown | ratio to the show |"
  echo "|---|---|---|---|---|---|"
  run_case "default size on a 1280x1024 desktop" 1280x1024 "" 960 720
  run_case "scene 3 (drawing every frame), default size" 1280x1024 "--start 3" 960 720
  run_case "--scale 5 on a 1920x1200 desktop" 1920x1200 "--scale 5" 1600 1200
fi
if wanted paths; then
  echo
  echo "| scene 3, % of one core over ${span} s (program + X server) | CPU path | its bare loop | ratio | card path | its bare loop | ratio | card / CPU |"
  echo "|---|---|---|---|---|---|---|---|"
  paths_case "--scale 1, 320x240 window" 1280x1024 "--scale 1" 320 240
  paths_case "--scale 5, 1600x1200 window" 1920x1200 "--scale 5" 1600 1200
  paths_case "fullscreen 1920x1080" 1920x1080 "--fullscreen" 1920 1080
  paths_case "fullscreen 3840x2160" 3840x2160 "--fullscreen" 3840 2160
fi
if wanted study; then
  echo
  echo "| scene 3, % of one core over ${span} s (program + X server) | CPU path | with --study | ratio | card path | with --study | ratio |"
  echo "|---|---|---|---|---|---|---|"
  study_case "--scale 1 on a 1280x1024 desktop" 1280x1024 "--scale 1"
  study_case "--scale 5 on a 1920x1200 desktop" 1920x1200 "--scale 5"
fi
