#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# What the study view costs a recording, per quality: the same run recorded
# without --study (at the quality's own size) and with it (1920x1080 unless
# SIZE says otherwise), the wall and CPU time of the program and ffmpeg
# together ("st.": with the study view), each video's size per minute, and
# how sharp the panels stay: their pixel SSIM against their lossless
# drawing (the archive of the same run with --study at the same rate), the
# panels' area cut from both, as YUV 4:4:4 BT.601 in limited range, frames
# paired by their place in the stream; ffmpeg's ssim filter, its luma
# ("Y") and "All" figures.
#
# Usage: bench/record_study.sh [PROGRAM [QUALITY...]]
#   PROGRAM defaults to build/vantrel, QUALITY to "high share web archive".
#   CLIP holds the part of the show recorded (default "--start 3 --end 3.6",
#   five phases of scene 3; "" for the whole show).
#   SIZE is the study view's size (1920x1080 or 3840x2160).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/vantrel}")
[ $# -gt 0 ] && shift
qualities=${*:-high share web archive}
clip=${CLIP---start 3 --end 3.6}
size=${SIZE:-1920x1080}
# Where the panels lie in the frame (see studyLayoutWithin).
case "$size" in
  1920x1080) panels=1168:640:752:220 ;;
  3840x2160) panels=2336:1280:1504:440 ;;
  *)
    echo "SIZE is 1920x1080 or 3840x2160" >&2
    exit 2
    ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-record-study.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# Records into $1 with the options after it; prints "wall cpu" in seconds.
record() {
  video=$1
  shift
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$program" $clip --record "$video" "$@" >/dev/null 2>"$work/err" || {
    echo "recording $video failed:" >&2
    tail -3 "$work/err" >&2
    exit 1
  }
  awk '{ printf "%.1f %.0f\n", $1, $2 + $3 }' "$work/time"
}

seconds() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }
megabytesPerMinute() { echo "$(stat -c %s "$1") / 1000000 / $(seconds "$1") * 60" | bc -l; }
rateOf() { case "$1" in share | web) echo 60 ;; *) echo 70 ;; esac; }

# Each frame's place in its stream as its time, whatever time base the
# container counts in, so the two streams pair frame by frame.
pair='setpts=N/(FRAME_RATE*TB)'
yuv='scale=out_color_matrix=bt601:out_range=tv,format=yuv444p'
# The panels' SSIM of $1 against the lossless study archive $2: "Y All".
panelSsim() {
  ffmpeg -v info -nostats -i "$1" -i "$2" -lavfi \
    "[0:v]$pair,crop=$panels,$yuv[a];[1:v]$pair,crop=$panels,$yuv[b];[a][b]ssim" -f null - 2>&1 |
    sed -n 's/.*SSIM Y:\([0-9.]*\).*All:\([0-9.]*\).*/\1 \2/p' | tail -1
}

printf '%-8s %9s %9s %9s %9s %10s %10s %9s %9s\n' quality wall "wall st." CPU "CPU st." MB/min "MB/min st." "panels Y" panels
for quality in $qualities; do
  rate=$(rateOf "$quality")
  [ -s "$work/lossless-$rate.mkv" ] ||
    record "$work/lossless-$rate.mkv" --quality archive --study --size "$size" --fps "$rate" >/dev/null
  set -- $(record "$work/plain.mp4" --quality "$quality" --fps "$rate")
  plainWall=$1 plainCpu=$2
  set -- $(record "$work/study.mp4" --quality "$quality" --fps "$rate" --study --size "$size")
  studyWall=$1 studyCpu=$2
  plainRate=$(megabytesPerMinute "$work/plain.mp4")
  studyRate=$(megabytesPerMinute "$work/study.mp4")
  set -- $(panelSsim "$work/study.mp4" "$work/lossless-$rate.mkv")
  printf '%-8s %8ss %8ss %8ss %8ss %10.1f %10.1f %9s %9s\n' "$quality" "$plainWall" "$studyWall" "$plainCpu" \
    "$studyCpu" "$plainRate" "$studyRate" "$1" "$2"
  rm -f "$work/plain.mp4" "$work/study.mp4"
done
