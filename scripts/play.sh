#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets everything up, builds the show and its data set, and plays it.
# Any arguments are passed to the show (for example --fullscreen or SLOW).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --play
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCHMARKS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target vantrel vantrel_data_set
exec "$top/build/vantrel" "$@"
