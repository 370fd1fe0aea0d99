#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer harnesses with clang under the address and undefined
# behaviour sanitizers and runs each on a seed corpus of the project's own
# files: the default data set and the test suite's songs. Prints each
# harness's executions and whether it found a crash; crashing inputs are
# kept under build-fuzz/findings/NAME/, and any makes the script fail.
#
#   tests/fuzz/run.sh [--seconds N] [HARNESS...]     (default: all of them)
#
# By default 1,000,000 executions of every loader, and the whole module path
# for as long as fits in 10 minutes; --seconds N runs each for N seconds
# instead (./scripts/test.sh does that).
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build-fuzz"
seconds=""
if [ "${1:-}" = "--seconds" ]; then
  seconds=$2
  shift 2
fi

"$top/scripts/install-deps.sh"
launcher=""
if command -v ccache >/dev/null 2>&1; then launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ $launcher \
  -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON -DVANTREL_BENCHMARKS=OFF >/dev/null
all="memory_image_fuzz palette_fuzz driver_pack_fuzz gdm_check_fuzz module_path_fuzz player_fuzz"
harnesses=${*:-$all}
# shellcheck disable=SC2086
cmake --build "$build" -j6 --target vantrel_data_set write_seeds $harnesses

seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/picture" "$seeds/palette" "$seeds/pack" "$seeds/module"
cp "$build"/Vantrel.000 "$build"/Vantrel.004 "$build"/Vantrel.009 "$seeds/picture/"
cp "$build"/Vantrel.001 "$seeds/palette/"
cp "$build"/Vantrel.002 "$seeds/pack/"
cp "$build"/Vantrel.003 "$seeds/module/"
"$build/tests/fuzz/write_seeds" "$seeds/module"

found=0
for harness in $harnesses; do
  case $harness in
    memory_image_fuzz) seed=picture limit="-runs=1000000" ;;
    palette_fuzz) seed=palette limit="-runs=1000000" ;;
    driver_pack_fuzz) seed=pack limit="-runs=1000000" ;;
    gdm_check_fuzz) seed=module limit="-runs=1000000" ;;
    player_fuzz) seed=module limit="-runs=1000000 -max_total_time=1800" ;;
    module_path_fuzz) seed=module limit="-max_total_time=600" ;;
    *) echo "no such harness: $harness" >&2; exit 2 ;;
  esac
  [ -z "$seconds" ] || limit="-max_total_time=$seconds"
  corpus="$build/corpus/$harness"
  findings="$build/findings/$harness"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  log="$build/$harness.log"
  # Leaks of a process that forks are reported twice; they are the tests'
  # business, not the fuzzer's.
  # shellcheck disable=SC2086
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "$build/tests/fuzz/$harness" $limit -max_len=262144 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seeds/$seed" >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # A slow input is reported too (slow-unit-*), but is no fault.
  crashes=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  echo "$harness: ${runs:-?} executions, $crashes crashing inputs (log: $log)"
  [ -n "$runs" ] && [ "$crashes" -eq 0 ] || found=1
done
exit $found
