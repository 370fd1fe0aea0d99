#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The song's figures from a render: loudness (integrated, range, true peak)
# by ffmpeg's EBU R128 meter over the song up to its wrap; per order the RMS
# level, loudness (over the order and its loudest 400 ms), notes struck per
# row, spectral centroid and share of energy above 2 kHz; per scene the
# shares of energy in 250-500 Hz and 2-4 kHz, the side/mid energy, the
# median order's loudness and notes per row; the tail from the farewell's
# end (the wrap) to the stop; the notes and the loudness before and after
# each row a phase of the show starts on (from the golden frame list); and
# the peak and full-scale samples of every one of the six outputs.
# Usage: bench/measure-song.sh [BUILD-DIR [MODULE]]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
module=${2:-$build/Vantrel.003}
render=$build/tools/vantrel-render-song
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cues=$(gzip -dc "$top/tests/golden/show-frames.txt.gz" | sed -n 's/^phase .* order \([0-9]*\) row \([0-9]*\)$/\1:\2/p' | uniq)
for key in 1 2 3 4 5 6; do
  # shellcheck disable=SC2086 # one argument per cue
  "$render" "$module" "$key" "$work/out$key.wav" $cues >"$work/out$key.txt"
  printf '%-46s %s\n' "$(sed -n 's/^output [0-9] //p' "$work/out$key.txt")" "$(grep '^peak' "$work/out$key.txt")"
done
echo
grep '^order' "$work/out1.txt"
grep '^song' "$work/out1.txt"
grep '^scene' "$work/out1.txt"
# Scenes by their orders: 2 is 5-19, 3 is 20-34, 4 is 35-49, 5 is 50-60
# (the farewell, 61, on its own).
awk '/^order/ {
  o = $2; s = o < 5 ? 1 : o < 20 ? 2 : o < 35 ? 3 : o < 50 ? 4 : o < 61 ? 5 : 0
  if (s > 1) { n[s]++; l[s, n[s]] = $8; d[s] += $12 }
}
END {
  for (s = 2; s <= 5; s++) {
    for (i = 1; i <= n[s]; i++) for (j = i + 1; j <= n[s]; j++) if (l[s, j] < l[s, i]) { t = l[s, i]; l[s, i] = l[s, j]; l[s, j] = t }
    printf "scene %d median order %.1f LUFS, %.2f notes/row\n", s, l[s, int((n[s] + 1) / 2)], d[s] / n[s]
  }
}' "$work/out1.txt"
wrap=$(sed -n 's/^wrap \([0-9.]*\) .*/\1/p' "$work/out1.txt")
ffmpeg -hide_banner -nostats -i "$work/out1.wav" -af "atrim=0:$wrap,ebur128=peak=true" -f null - 2>&1 |
  sed -n '/Summary/,$p' | sed -n 's/^ *I: *\(.*\)/integrated loudness \1/p; s/^ *LRA: *\(.*\)/loudness range \1/p; s/^ *Peak: *\([-0-9.]*\) dBFS/true peak \1 dBTP/p'
song_rms=$(sed -n 's/^song rms \([-0-9.]*\) .*/\1/p' "$work/out1.txt")
stop_rms=$(sed -n 's/^before-stop rms //p' "$work/out1.txt")
echo "ending: last 50 ms before the stop $stop_rms dBFS, $(awk "BEGIN { print $song_rms - ($stop_rms) }") dB below the song's $song_rms dBFS"
grep '^tail' "$work/out1.txt"
grep '^onset' "$work/out1.txt"
