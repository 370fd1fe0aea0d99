#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# How fast a recording of the whole show is, per quality, against ffmpeg on
# its own, on all cores and pinned to two:
#
#   recording   vantrel --record, as a user runs it
#   encoding    ffmpeg alone, the same pictures and settings, read from a
#               file in memory (tmpfs): the encoder's own speed
#   reading     ffmpeg only reading the pictures from the port's pipe and
#               throwing them away (-c copy: decoding and scaling are the
#               encoding's share): what the hand-over costs
#
# each as x real time (seconds of video per second of wall time), and the
# reading's wall time as a share of the recording's. The pictures are kept
# by an ffmpeg stand-in first on PATH, which also runs the reading.
#
# Usage: bench/record_speed.sh [PROGRAM [QUALITY...]]
#   PROGRAM defaults to build/vantrel, QUALITY to "high share archive".
#   CORES="all 0,1" (the default) lists the core sets; "all" is unpinned.
#   EXTRA holds more options for the program (such as "--data DIR").
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/vantrel}")
[ $# -gt 0 ] && shift
qualities=${*:-high share archive}
cores=${CORES:-all 0,1}
extra=${EXTRA:-}
ffmpeg=$(command -v ffmpeg)

work=$(mktemp -d /dev/shm/vantrel-record-speed.XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/bin"
# The stand-in: the picture pass (reading pipe:0) keeps its arguments and
# pictures (MODE=keep) or has the real ffmpeg only read them (MODE=read);
# the joining pass just leaves an empty file where the video would go.
cat > "$work/bin/ffmpeg" <<EOF
#!/bin/sh
last=
for arg in "\$@"; do last=\$arg; done
case " \$* " in
  *" pipe:0 "*) ;;
  *) : > "\$last"; exit 0 ;;
esac
if [ "\$MODE" = keep ]; then
  printf '%s\n' "\$@" > "$work/args"
  exec cat > "$work/pictures.ppm"
fi
set -- \$(printf '%s\n' "\$@" | sed '/^pipe:0\$/q')
exec "$ffmpeg" "\$@" -c:v copy -f null -
EOF
chmod +x "$work/bin/ffmpeg"

seconds() { date +%s.%N; }
# Wall seconds of a command, pinned to the core set in $pin.
timed() {
  start=$(seconds)
  if [ "$pin" = all ]; then "$@" >/dev/null 2>&1; else taskset -c "$pin" "$@" >/dev/null 2>&1; fi
  echo "$(seconds) - $start" | bc -l
}
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

printf '%-8s %-5s %10s %10s %10s %14s\n' quality cores recording encoding reading "reading/rec."
for quality in $qualities; do
  for pin in $cores; do
    video="$work/show.mkv"
    rm -f "$video"
    record=$(timed "$program" $extra --record "$video" --quality "$quality")
    length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$video")
    rm -f "$video"

    timed env MODE=keep PATH="$work/bin:$PATH" "$program" $extra --record "$work/kept.mkv" --quality "$quality" \
      >/dev/null
    # The same arguments with the kept pictures in place of the pipe and a
    # file in memory in place of the working directory's.
    set --
    while IFS= read -r arg; do
      case "$arg" in
        pipe:0) arg="$work/pictures.ppm" ;;
        */picture.mp4) arg="$work/alone.mp4" ;;
      esac
      set -- "$@" "$arg"
    done < "$work/args"
    shift  # the program's name
    encode=$(timed "$ffmpeg" -y "$@")
    rm -f "$work/alone.mp4" "$work/pictures.ppm" "$work/kept.mkv"

    read=$(timed env MODE=read PATH="$work/bin:$PATH" "$program" $extra --record "$work/read.mkv" --quality "$quality")
    rm -f "$work/read.mkv"

    printf '%-8s %-5s %9sx %9sx %9sx %13s%%\n' "$quality" "$pin" "$(ratio "$length" "$record")" \
      "$(ratio "$length" "$encode")" "$(ratio "$length" "$read")" "$(printf '%.0f' "$(echo "100 * $read / $record" | bc -l)")"
  done
done
