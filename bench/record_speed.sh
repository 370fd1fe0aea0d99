#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# How fast a recording of the whole show is, per quality, against ffmpeg on
# its own, on all cores and pinned to two:
#
#   recording   vantrel --record, as a user runs it
#   encoding    ffmpeg alone, the same pictures, sound and settings, read
#               from files in memory (tmpfs): the encoder's own speed
#   reading     ffmpeg only reading the pictures and the sound from the
#               port's two pipes and throwing them away (-c copy: decoding
#               and scaling are the encoding's share): what the hand-over
#               costs
#
# each as x real time (seconds of video per second of wall time), and the
# reading's wall time as a share of the recording's. The pictures and the
# sound are kept by an ffmpeg stand-in first on PATH, which also runs the
# reading. (The stand-in's runs end with the recording refused, as their
# file holds no video: only their time counts.)
#
# Usage: bench/record_speed.sh [PROGRAM [QUALITY...]]
#   PROGRAM defaults to build/vantrel, QUALITY to "high share web archive".
#   CORES="all 0,1" (the default) lists the core sets; "all" is unpinned.
#   EXTRA holds more options for the program (such as "--data DIR").
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/vantrel}")
[ $# -gt 0 ] && shift
qualities=${*:-high share web archive}
cores=${CORES:-all 0,1}
extra=${EXTRA:-}
ffmpeg=$(command -v ffmpeg)

work=$(mktemp -d /dev/shm/vantrel-record-speed.XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/bin"
# The stand-in keeps its arguments, the pictures (pipe:0) and the sound
# (pipe:3) (MODE=keep), or has the real ffmpeg only read them (MODE=read).
cat > "$work/bin/ffmpeg" <<EOF
#!/bin/sh
if [ "\$MODE" = keep ]; then
  printf '%s\n' "\$@" > "$work/args"
  cat <&3 > "$work/sound.raw" &
  cat > "$work/pictures.bmp"
  wait
  exit 0
fi
set -- \$(printf '%s\n' "\$@" | sed '/^pipe:3\$/q')
exec "$ffmpeg" "\$@" -map 0:v -map 1:a -c copy -f null -
EOF
chmod +x "$work/bin/ffmpeg"

seconds() { date +%s.%N; }
# Wall seconds of a command, pinned to the core set in $pin.
timed() {
  start=$(seconds)
  if [ "$pin" = all ]; then "$@" >/dev/null 2>&1 || :; else taskset -c "$pin" "$@" >/dev/null 2>&1 || :; fi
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
    # The same arguments with the kept pictures and sound in place of the
    # pipes and a file in memory in place of the working directory's.
    set --
    while IFS= read -r arg; do
      case "$arg" in
        pipe:0) arg="$work/pictures.bmp" ;;
        pipe:3) arg="$work/sound.raw" ;;
        */video.mkv) arg="$work/alone.mkv" ;;
      esac
      set -- "$@" "$arg"
    done < "$work/args"
    shift  # the program's name
    encode=$(timed "$ffmpeg" -y "$@")
    rm -f "$work/alone.mkv" "$work/pictures.bmp" "$work/sound.raw" "$work/kept.mkv"

    read=$(timed env MODE=read PATH="$work/bin:$PATH" "$program" $extra --record "$work/read.mkv" --quality "$quality")
    rm -f "$work/read.mkv"

    printf '%-8s %-5s %9sx %9sx %9sx %13s%%\n' "$quality" "$pin" "$(ratio "$length" "$record")" \
      "$(ratio "$length" "$encode")" "$(ratio "$length" "$read")" "$(printf '%.0f' "$(echo "100 * $read / $record" | bc -l)")"
  done
done
