#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The song's figures from a render: loudness (integrated, range, true peak)
# by ffmpeg's EBU R128 meter over the song up to its wrap; per order the RMS
# level, spectral centroid and share of energy above 2 kHz; the level of the
# last 50 ms before the show stops the music, against the song's own; and the
# peak and full-scale samples of every one of the six outputs.
# Usage: bench/measure-song.sh [BUILD-DIR [MODULE]]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
module=${2:-$build/Vantrel.003}
render=$build/tools/vantrel-render-song
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for key in 1 2 3 4 5 6; do
  "$render" "$module" "$key" "$work/out$key.wav" >"$work/out$key.txt"
  printf '%-46s %s\n' "$(sed -n 's/^output [0-9] //p' "$work/out$key.txt")" "$(grep '^peak' "$work/out$key.txt")"
done
echo
grep '^order' "$work/out1.txt"
grep '^song' "$work/out1.txt"
wrap=$(sed -n 's/^wrap \([0-9.]*\) .*/\1/p' "$work/out1.txt")
ffmpeg -hide_banner -nostats -i "$work/out1.wav" -af "atrim=0:$wrap,ebur128=peak=true" -f null - 2>&1 |
  sed -n '/Summary/,$p' | sed -n 's/^ *I: *\(.*\)/integrated loudness \1/p; s/^ *LRA: *\(.*\)/loudness range \1/p; s/^ *Peak: *\([-0-9.]*\) dBFS/true peak \1 dBTP/p'
song_rms=$(sed -n 's/^song rms \([-0-9.]*\) .*/\1/p' "$work/out1.txt")
stop_rms=$(sed -n 's/^before-stop rms //p' "$work/out1.txt")
echo "ending: last 50 ms before the stop $stop_rms dBFS, $(awk "BEGIN { print $song_rms - ($stop_rms) }") dB below the song's $song_rms dBFS"
