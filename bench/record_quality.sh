#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# What each recording quality gives for its cost: vantrel --record, as a
# user runs it, then the file's size, its pixel SSIM (the whole run's mean
# and its worst minute), the CPU time of the program and ffmpeg together
# and the wall time as x real time.
#
# The pixel SSIM compares the video with the pixels the show drew: each
# decoded frame reduced by area to 320x200, one sample per pixel of the
# show, against the archive of the same run at the same rate (decoded, the
# port's own pixels), both as YUV 4:4:4 BT.601 in limited range; ffmpeg's
# ssim filter, its "All" figure. It works at any stored size, so sizes can
# be ranked by it. Frames are paired by their place in the stream (a
# Matroska file rounds its times to milliseconds, which would pair some
# with their neighbours). The worst minute is the lowest mean over 60 s of
# frames in a row (the whole run's mean when it is shorter).
#
# Usage: bench/record_quality.sh [PROGRAM [QUALITY...]]
#   PROGRAM defaults to build/vantrel, QUALITY to "high share web archive".
#   EXTRA holds more options for every recording (such as "--start 4" or
#   "--data DIR"), OPTIONS_<quality> more for one quality (such as
#   OPTIONS_high="--size 1600x1200"), EXT the container (default mp4).
#   KEEP=DIR keeps the videos and archives there.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/vantrel}")
[ $# -gt 0 ] && shift
qualities=${*:-high share web archive}
extra=${EXTRA:-}
ext=${EXT:-mp4}

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-record-quality.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
keep=${KEEP:-$work}
mkdir -p "$keep"

load() { cut -d' ' -f1 /proc/loadavg; }

# Records into $1 with the options after it; prints "wall cpu" in seconds.
record() {
  video=$1
  shift
  rm -f "$video"
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$program" $extra --record "$video" "$@" >/dev/null 2>"$work/err" || {
    echo "recording $video failed:" >&2
    tail -3 "$work/err" >&2
    exit 1
  }
  awk '{ printf "%.1f %.0f\n", $1, $2 + $3 }' "$work/time"
}

probe() { ffprobe -v error -select_streams v:0 -show_entries "$1" -of csv=p=0 "$2"; }

# The archive of the same run at the given frame rate (one per rate).
archive() {
  rate=$1
  file="$keep/archive-$rate.mkv"
  [ -s "$file" ] || record "$file" --quality archive --fps "$rate" >"$work/archive-$rate.cost"
  echo "$file"
}

# Pixel SSIM of $1 against archive $2 at $3 frames a second: "mean worst from".
pixel_ssim() {
  ffmpeg -v error -i "$1" -i "$2" -lavfi \
    "[0:v]settb=1/$3,setpts=N,setsar=1,scale=320:200:flags=area+accurate_rnd+full_chroma_int,format=yuv444p[video];\
[1:v]settb=1/$3,setpts=N,scale=out_color_matrix=bt601:out_range=tv:flags=accurate_rnd,format=yuv444p[archive];\
[video][archive]ssim=stats_file=$work/ssim.log" -f null -
  awk -v fps="$3" '
    { for (i = 1; i <= NF; ++i) if ($i ~ /^All:/) { v[n++] = substr($i, 5) + 0 } }
    END {
      window = int(60 * fps + 0.5); if (window > n) window = n
      for (i = 0; i < n; ++i) { total += v[i] }
      sum = 0
      for (i = 0; i < window; ++i) sum += v[i]
      worst = sum; from = 0
      for (i = window; i < n; ++i) {
        sum += v[i] - v[i - window]
        if (sum < worst) { worst = sum; from = i - window + 1 }
      }
      printf "%.4f %.4f %.0f\n", total / n, worst / window, from / fps
    }' "$work/ssim.log"
}

printf 'load %s at the start; %s\n' "$(load)" "$program $extra"
printf '%-8s %-22s %10s %22s %9s %9s %6s\n' quality "size, rate" "file MB" "pixel SSIM mean/worst" "CPU s" "x real" load
for quality in $qualities; do
  video="$keep/$quality.$ext"
  eval "options=\${OPTIONS_$quality:-}"
  start_load=$(load)
  cost=$(record "$video" --quality "$quality" $options)
  size=$(stat -c %s "$video")
  length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$video")
  rate=$(probe stream=r_frame_rate "$video")
  fps=$(echo "$rate" | awk -F/ '{ printf "%.0f", $1 / ($2 ? $2 : 1) }')
  shape="$(probe stream=width,height,sample_aspect_ratio "$video" | tr , ' ' | awk '{ print $1 "x" $2 " " $3 }'), $fps"
  if [ "$quality" = archive ]; then
    quality_text="1 (the reference)"
  else
    set -- $(pixel_ssim "$video" "$(archive "$fps")" "$fps")
    quality_text="$1 / $2 (from $3 s)"
  fi
  set -- $cost
  printf '%-8s %-22s %10.1f %22s %9s %8.2fx %6s\n' "$quality" "$shape" "$(echo "$size / 1000000" | bc -l)" \
    "$quality_text" "$2" "$(echo "$length / $1" | bc -l)" "$start_load-$(load)"
done
