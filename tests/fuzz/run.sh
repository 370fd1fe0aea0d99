#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer harnesses with clang under the address and undefined
# behaviour sanitizers and runs each: 1,000,000 executions of every loader,
# and the whole module path for as long as fits in 10 minutes. Prints each
# harness's executions and whether it found a crash; crashing inputs are
# kept under build-fuzz/findings/NAME/. Run by hand, never by the tests.
#
#   tests/fuzz/run.sh [HARNESS...]     (default: all of them)
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build-fuzz"

"$top/scripts/install-deps.sh"
if ! dpkg-query -W -f='${Status}' libfuzzer-14-dev 2>/dev/null | grep -q "install ok installed" ||
   ! command -v clang++ >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then run=""; else run="sudo"; fi
  $run apt-get update -q
  $run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang libfuzzer-14-dev
fi

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON -DVANTREL_BENCHMARKS=OFF >/dev/null
harnesses=${*:-"memory_image_fuzz palette_fuzz driver_pack_fuzz gdm_check_fuzz module_path_fuzz player_fuzz"}
# shellcheck disable=SC2086
cmake --build "$build" -j6 --target vantrel_data_set $harnesses

# Seeds: the default data set's own files, and the test modules' shapes.
seeds="$build/seeds"
mkdir -p "$seeds/picture" "$seeds/palette" "$seeds/pack" "$seeds/module"
cp "$build"/Vantrel.000 "$build"/Vantrel.009 "$seeds/picture/"
cp "$build"/Vantrel.001 "$seeds/palette/"
cp "$build"/Vantrel.002 "$seeds/pack/"
cp "$build"/Vantrel.003 "$seeds/module/"
cp "$top"/tests/fixtures/modules/* "$seeds/module/" 2>/dev/null || true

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
  corpus="$build/corpus/$harness"
  findings="$build/findings/$harness"
  mkdir -p "$corpus" "$findings"
  log="$build/$harness.log"
  # Leaks of a process that forks are reported twice; they are the tests'
  # business, not the fuzzer's.
  # shellcheck disable=SC2086
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "$build/tests/fuzz/$harness" $limit -max_len=262144 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seeds/$seed" >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=$(find "$findings" -type f | wc -l)
  echo "$harness: ${runs:-?} executions, $crashes crashing inputs (log: $log)"
done
