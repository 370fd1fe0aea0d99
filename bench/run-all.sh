#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every benchmark with repeats and prints docs/performance.md's
# table (markdown) with the date and the machine. Needs a Release build
# with the benchmarks, Xvfb, ffmpeg, and python3 for the arithmetic; takes
# about 20 minutes, most of it the three recordings. Run it on a quiet machine: the figures are wall times.
#
# usage: bench/run-all.sh [BUILD_DIR]   (default: build)
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# bench NAME [ARGS...]: a Google Benchmark program, five repetitions, into NAME.json.
bench() {
  name=$1; shift
  "$build/bench/$name" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/$name.json" --benchmark_out_format=json "$@" >/dev/null 2>&1
}

bench show_bench
bench kernels_bench
bench music_bench
bench sync_bench
"$build/bench/seek_bench" --benchmark_out="$work/seek_bench.json" --benchmark_out_format=json >/dev/null 2>&1
"$build/bench/record_bench" --benchmark_out="$work/record_bench.json" --benchmark_out_format=json >/dev/null 2>&1
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/present_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$work/present_bench.json" \
  --benchmark_out_format=json >/dev/null 2>&1
"$top/bench/headless_cost.sh" "$build" > "$work/headless_cost.md"
"$top/bench/live_cpu.sh" "$build" > "$work/live_cpu.md"
"$top/bench/present_rate.sh" "$build" > "$work/present_rate.md"
"$build/bench/present_cadence" > "$work/present_cadence.md"
"$build/bench/flash_count" > "$work/flashes.txt" 2>/dev/null || true

python3 - "$work" <<'PY'
import json, os, re, sys
work = sys.argv[1]

def aggregates(name, which):
    with open(os.path.join(work, name + ".json")) as f:
        data = json.load(f)
    return {b["run_name"]: b for b in data["benchmarks"] if b.get("aggregate_name") == which}

def medians(name):
    return aggregates(name, "median")

def find(runs, prefix):
    return [b for n, b in runs.items() if n.startswith(prefix)]

rows = []
show = medians("show_bench")
for label, prefix in (("the whole show headless, nothing captured", "BM_WholeShowHeadless/"), ("the same with SLOW", "BM_WholeShowHeadlessSlow")):
    for b in find(show, prefix):
        rows.append((label + " (`show_bench`)", "%.0f× real time" % b["x_real_time"], "≥ 1,000×"))
kernels = list(medians("kernels_bench").values())
slowest = max(kernels, key=lambda b: b["real_time"])
unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[slowest["time_unit"]]
rows.append(("slowest pattern kernel, one drawing frame (`%s`)" % slowest["run_name"],
             "%.1f µs, %.2f %% of the 14.268 ms retrace" % (slowest["real_time"] * unit, slowest["retrace_pct"]), "< 0.2 %"))
present = medians("present_bench")
def micro(b):
    return b["real_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
for prefix, label in (("BM_ConvertIndicesThroughDac", "a graphics frame through the DAC into 32-bit pixels"),
                      ("BM_SharpScaleToWindow/960/720", "those pixels scaled into a 960×720 window"),
                      ("BM_PresentChangedFrameToWindow", "a whole present of a changed frame into a 960×720 window under Xvfb")):
    for b in find(present, prefix):
        rows.append((label + " (`present_bench`)", "%.0f µs" % micro(b), ""))
for b in sorted(medians("music_bench").values(), key=lambda b: b["run_name"]):
    rows.append(("a minute of the default song, %s (`music_bench`)" % b.get("label", b["run_name"]),
                 "%.0f× real time" % b["x_real_time"], ""))
for b in medians("sync_bench").values():
    rows.append(("first picture of a phase after the change of song position that starts it (`sync_bench`)",
                 "%+.1f to %+.1f ms, median %+.1f ms; %d of %d within half a frame"
                 % (b["min_ms"], b["max_ms"], b["median_ms"], b["within_half_frame"], b["phase_starts"]), "within ±7.13 ms"))
for b in medians("seek_bench").values():
    rows.append(("a seek in the window to %s, until its picture shows (`seek_bench`, median of 7)"
                 % ("the last phase" if "Last" in b["run_name"] else "scene 3"), "%.0f ms" % b["real_time"], "≤ 200 ms"))
record = {which: list(aggregates("record_bench", which).values())[0] for which in ("min", "median", "max")}
rows.append(("`--record` of the whole show, default quality, 3 runs (`record_bench`)",
             "%.1f× / %.1f× / %.1f× real time (min / median / max), %.0f s of CPU with the encoder"
             % (record["min"]["x_real_time"], record["median"]["x_real_time"], record["max"]["x_real_time"],
                record["median"]["cpu_s"]), "≥ 2×"))
for line in open(os.path.join(work, "flashes.txt")):
    m = re.match(r"(\w+)\s+at most (\d+) flashes", line)
    if m:
        rows.append(("flashes in the worst second, presented %s (`flash_count`)" % m.group(1), m.group(2), "≤ 3 with --gentle"))

print("| what | figure | goal |")
print("|---|---|---|")
for what, figure, goal in rows:
    print("| %s | %s | %s |" % (what, figure, goal))
PY
echo
cat "$work/headless_cost.md"
echo
cat "$work/live_cpu.md"
echo
cat "$work/present_rate.md"
echo
cat "$work/present_cadence.md"
echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores of $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), $(. /etc/os-release && echo "$PRETTY_NAME")."
