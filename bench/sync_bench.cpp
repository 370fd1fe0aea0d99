// SPDX-License-Identifier: GPL-2.0-or-later
// How closely the picture follows the music. The show plays headless with
// the default data set and its music mixed; every sample is rendered one at
// a time and the engine asked where the song is at it, which gives the
// sample of every change of order or row in the rendered audio. For every
// phase that starts because the song reached an order or row, the delay is
// the time from that change to the first retrace whose picture the new
// phase made (negative: the picture comes first).
//
// The change that ended a phase lies between the samples that its last two
// questions to the music were answered for: the one before still let it
// go on. A phase whose first question already ended it was not timed by the
// music (the song got there while the show was busy) and is left out; the
// label counts such phases.
//
// Counters in milliseconds: min, median and max over the timed phase
// starts, and how many lie within half a retrace period. The label names
// the phase furthest from the music. Set SYNC_BENCH_PHASES=1 for one line
// per phase start on standard error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/host.h"
#include "host/program_end.h"
#include "program/assembled_show.h"

namespace vantrel {
namespace {

constexpr double kPeriodMs = 1000.0 * kRefreshDenominator / kRefreshNumerator;

struct PositionChange {
  uint64_t sample;
  uint8_t order, row;
};

struct PhaseStart {
  int scene, phase;
  int64_t ns;
  size_t questionsBefore;  // questions the show had asked the music by then
};

// Phases that begin after plain code of their scene, not on a condition of
// the music: the opening picture, its wait, the logo's wait and scene 2's
// first phase, which follows scene 1's last at once.
bool followsMusic(const PhaseStart& p) {
  return !(p.scene == 1 && (p.phase == 1 || p.phase == 2 || p.phase == 6)) && !(p.scene == 2 && p.phase == 1);
}

// Pulls the music one sample at a time and asks the engine where the song is
// at each sample as it is handed over; notes the phase starts.
class TimelineHost : public HeadlessHost, public PhaseWatcher, public AudioSource {
 public:
  void attach(MusicEngine& music) { music_ = &music; }

  bool startAudio(const AudioFormat& format, AudioSource& source) override {
    source_ = &source;
    format_ = format;
    audioStartNs_ = nowNs();
    handedOut_ = 0;
    return HeadlessHost::startAudio(format, *this);
  }
  uint64_t audibleSampleAt(int64_t showNs) const override {
    if (probing_) return probeSample_;
    const uint64_t sample = HeadlessHost::audibleSampleAt(showNs);
    questions.push_back(sample);
    return sample;
  }

  void render(int16_t* samples, size_t frames) override {
    for (size_t i = 0; i < frames; ++i, ++handedOut_) {
      source_->render(samples + i * static_cast<size_t>(format_.channels), 1);
      probing_ = true;
      probeSample_ = handedOut_;
      const uint8_t order = music_->songOrder(255, 0), row = music_->songRow(0);
      probing_ = false;
      if (changes.empty() || changes.back().order != order || changes.back().row != row)
        changes.push_back({handedOut_, order, row});
    }
  }

  void phaseStarted(int scene, int phase) override { starts.push_back({scene, phase, nowNs(), questions.size()}); }

  int64_t sampleNs(uint64_t sample) const {
    return audioStartNs_ + static_cast<int64_t>(sample * 1'000'000'000 / static_cast<uint64_t>(format_.sampleRate));
  }

  std::vector<PositionChange> changes;
  std::vector<PhaseStart> starts;
  // The sample each question of the show was answered for.
  mutable std::vector<uint64_t> questions;

 private:
  MusicEngine* music_ = nullptr;
  AudioSource* source_ = nullptr;
  AudioFormat format_;
  int64_t audioStartNs_ = 0;
  uint64_t handedOut_ = 0;
  bool probing_ = false;
  uint64_t probeSample_ = 0;
};

struct Delay {
  const PhaseStart* phase;
  double ms;
};

struct Delays {
  std::vector<Delay> timed;
  std::vector<const PhaseStart*> untimed;
};

// The change of song position that ended the phase before `start`, if the
// music timed it: the one between the last two questions of that phase.
const PositionChange* endingChange(const TimelineHost& host, const PhaseStart& previous, const PhaseStart& start) {
  const auto first = host.questions.begin() + static_cast<ptrdiff_t>(previous.questionsBefore);
  const auto end = host.questions.begin() + static_cast<ptrdiff_t>(start.questionsBefore);
  if (first == end) return nullptr;
  const uint64_t last = *(end - 1);
  // Both questions of one end test (order, then row) are answered for one sample.
  auto before = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                             [last](uint64_t sample) { return sample < last; });
  if (before == std::make_reverse_iterator(first)) return nullptr;
  const PositionChange* found = nullptr;
  for (const PositionChange& change : host.changes)
    if (change.sample > *before && change.sample <= last) found = &change;
  return found;
}

Delays delaysOf(const TimelineHost& host) {
  Delays delays;
  for (size_t i = 1; i < host.starts.size(); ++i) {
    const PhaseStart& start = host.starts[i];
    if (!followsMusic(start)) continue;
    const PositionChange* change = endingChange(host, host.starts[i - 1], start);
    if (!change) {
      delays.untimed.push_back(&start);
      continue;
    }
    const int64_t shownNs = retraceStartNs(nextRetraceAfter(start.ns));
    delays.timed.push_back({&start, static_cast<double>(shownNs - host.sampleNs(change->sample)) * 1e-6});
  }
  return delays;
}

void BM_PictureAfterMusic(benchmark::State& state) {
  Delays delays;
  std::unique_ptr<TimelineHost> last;
  for (auto _ : state) {
    last = std::make_unique<TimelineHost>();
    AssembledShow session(*last, DataFiles(VANTREL_DATA_DIR), false);
    last->attach(session.music);
    session.pc.keyboard().pushCharacter('1');
    try {
      session.play(last.get());
    } catch (const ProgramEnd& end) {
      if (end.status != 0) state.SkipWithError("the show did not end through its end screen");
    }
    delays = delaysOf(*last);
  }
  if (delays.timed.empty()) {
    state.SkipWithError("no phase started on the music");
    return;
  }
  if (std::getenv("SYNC_BENCH_PHASES")) {
    for (const Delay& d : delays.timed)
      std::fprintf(stderr, "phase %d.%d  %+.2f ms\n", d.phase->scene, d.phase->phase, d.ms);
    for (const PhaseStart* p : delays.untimed)
      std::fprintf(stderr, "phase %d.%d  not timed by the music\n", p->scene, p->phase);
  }

  std::vector<double> ms;
  for (const Delay& d : delays.timed) ms.push_back(d.ms);
  std::sort(ms.begin(), ms.end());
  const Delay& worst = *std::max_element(delays.timed.begin(), delays.timed.end(), [](const Delay& a, const Delay& b) {
    return std::abs(a.ms) < std::abs(b.ms);
  });
  state.counters["phase_starts"] = static_cast<double>(ms.size());
  state.counters["min_ms"] = ms.front();
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
  state.counters["within_half_frame"] =
      static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double v) { return std::abs(v) <= kPeriodMs / 2; }));
  char label[96];
  std::snprintf(label, sizeof label, "worst: phase %d.%d at %+.2f ms; %zu not timed by the music", worst.phase->scene,
                worst.phase->phase, worst.ms, delays.untimed.size());
  state.SetLabel(label);
}
BENCHMARK(BM_PictureAfterMusic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace vantrel
