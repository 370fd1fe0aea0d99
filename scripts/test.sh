#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets everything up, builds, and runs the whole test suite twice: once in
# the release build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer; runs each fuzz harness for a few seconds;
# then builds the web version and tests it in Chromium
# (VANTREL_WEB_TESTS=0 leaves that out).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/install-deps.sh"

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=ON -DVANTREL_BENCHMARKS=ON >/dev/null
cmake --build "$top/build" -j"$jobs"
ctest --test-dir "$top/build" --output-on-failure -j"$jobs"

cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON -DVANTREL_BENCHMARKS=OFF >/dev/null
cmake --build "$top/build-sanitize" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$jobs"

"$top/tests/fuzz/run.sh" --seconds 5

[ "${VANTREL_WEB_TESTS:-1}" = 0 ] || "$top/scripts/test-web.sh"
