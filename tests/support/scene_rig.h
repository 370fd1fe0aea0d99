// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A scene on the headless PC, driven by a scripted song timeline, for the
// scene tests: it records where each phase starts and what every retrace
// shows (frame buffer and DAC).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "display/machine.h"
#include "host/headless/headless_host.h"
#include "show/phase.h"
#include "show/show.h"
#include "support/scripted_music.h"

namespace vantrel::testing {

// `frames` consecutive retraces that report `order` (and `row`); after the
// last segment the song reports 255, an order no scene has.
struct Segment {
  uint8_t order;
  int frames;
  uint8_t row = 0;
};

// The orders a scene plays through, first to last.
struct OrderRange {
  uint8_t first, last;
};

// Every order of `orders` in turn, each for `frames` retraces.
inline std::vector<Segment> everyOrderFor(OrderRange orders, int frames) {
  std::vector<Segment> timeline;
  for (int order = orders.first; order <= orders.last; ++order) timeline.push_back({uint8_t(order), frames});
  return timeline;
}

inline SongPosition positionAt(const std::vector<Segment>& timeline, int64_t retrace) {
  int64_t last = 0;
  for (const Segment& s : timeline) {
    last += s.frames;
    if (retrace <= last) return {s.order, s.row};
  }
  return {255, 0};
}

// Whole retrace periods since the start, by the clock, so that loops that
// idle instead of waiting for a retrace move through the timeline too. At
// the start of retrace k it is k (the clock floors to whole nanoseconds).
inline int64_t periodsElapsed(const Host& host) {
  return (host.nowNs() + 1) * kRefreshNumerator / (kRefreshDenominator * 1'000'000'000);
}

// Frame counts per phase, for the expectations of the timeline table.
inline std::vector<int> ones(int n) { return std::vector<int>(static_cast<size_t>(n), 1); }

inline std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct DriftSet {
  Drift x, y, d1, d2, d3, d4;
};

inline DriftSet driftsOf(const ShowState& s) { return {s.driftX, s.driftY, s.drift1, s.drift2, s.drift3, s.drift4}; }

// The terms of the k-th frame (1-based) of a phase that moves `drifts`:
// the drifts at the phase's start, advanced as the phase loop advances
// them, k times.
inline FrameTerms termsOfFrame(const Tables& tables, const DriftSet& atStart, int k, uint8_t drifts) {
  ShowState s;
  s.tables = tables;
  s.driftX = atStart.x;
  s.driftY = atStart.y;
  s.drift1 = atStart.d1;
  s.drift2 = atStart.d2;
  s.drift3 = atStart.d3;
  s.drift4 = atStart.d4;
  const Phase moving{.drifts = drifts};
  for (int n = 0; n < k; ++n) advanceDrifts(s, moving);
  FrameTerms terms;
  terms.tables = &tables;
  takeDriftPositions(terms, s);
  return terms;
}

inline bool same(const Drift& a, const Drift& b) {
  return a.position == b.position && a.step == b.step && a.index == b.index;
}

struct PhaseStart {
  int scene = 0, phase = 0;
  int64_t retrace = 0;     // retraces begun before the phase's first frame
  int64_t period = 0;      // retrace periods elapsed by the clock (waiting passes idle)
  size_t framesShown = 0;  // pictures shown before it: where its frames begin in `shown`
  DriftSet drifts;
};

struct Shown {
  std::array<uint8_t, 64000> pixels;
  std::array<Dac::Entry, 256> dac;
};

// The lowest component on the DAC: the fade level the frame wrote, since
// the scene palette keeps a zero component in every rotation.
inline int lowestComponent(const std::array<Dac::Entry, 256>& dac) {
  int lowest = 63;
  for (const auto& e : dac) lowest = std::min({lowest, int(e[0]), int(e[1]), int(e[2])});
  return lowest;
}

// The scene palette the show sequence puts in the store: eight runs of 32,
// grey, red, green, blue, each ascending then descending.
inline SavedPalette scenePalette() {
  SavedPalette p;
  for (int e = 0; e < 256; ++e) {
    const int run = e / 32, j = e % 32;
    const int16_t level = static_cast<int16_t>(run % 2 == 0 ? 2 * j : 2 * (31 - j));
    const int colour = run / 2;  // grey, red, green, blue
    p.savedR[e] = (colour == 0 || colour == 1) ? level : 0;
    p.savedG[e] = (colour == 0 || colour == 2) ? level : 0;
    p.savedB[e] = (colour == 0 || colour == 3) ? level : 0;
  }
  return p;
}

// The store rotated n times: entry k holds what entry (k - n) mod 256 held.
inline SavedPalette rotated(const SavedPalette& p, int64_t n) {
  SavedPalette out;
  for (int k = 0; k < 256; ++k) {
    const auto from = static_cast<size_t>(((k - n) % 256 + 256) % 256);
    out.savedR[k] = p.savedR[from];
    out.savedG[k] = p.savedG[from];
    out.savedB[k] = p.savedB[from];
  }
  return out;
}

inline bool samePalette(const SavedPalette& a, const SavedPalette& b) {
  return a.savedR == b.savedR && a.savedG == b.savedG && a.savedB == b.savedB;
}

// Odd rows filled with a marker that no pattern would write in that layout.
inline void markOddRows(uint8_t* frameBuffer) {
  for (int y = 1; y < 200; y += 2)
    for (int x = 0; x < 320; ++x) frameBuffer[y * 320 + x] = static_cast<uint8_t>(x * 7 + y * 13 + 1);
}

inline bool oddRowsMarked(const uint8_t* frameBuffer) {
  for (int y = 1; y < 200; y += 2)
    for (int x = 0; x < 320; ++x)
      if (frameBuffer[y * 320 + x] != static_cast<uint8_t>(x * 7 + y * 13 + 1)) return false;
  return true;
}

class SceneRig : public PhaseWatcher, public CaptureSink {
 public:
  explicit SceneRig(std::vector<Segment> song, std::filesystem::path dataDir = ".")
      : timeline(std::move(song)),
        music(host, [this](const Host& h) { return positionAt(timeline, periodsElapsed(h)); }),
        pc(host, DataFiles(std::move(dataDir))),
        show{pc, state, music, this} {
    fillTables(state.tables);
    state.fadeStep = 3;
    state.drift1.index = 30;
    state.drift2.index = 50;
    state.drift3.index = 70;
    state.drift4.index = 90;
    state.driftX.step = 1;
    state.driftY.step = 2;
    state.drift1.step = 1;
    state.drift2.step = 2;
    state.drift3.step = 3;
    state.drift4.step = 4;
    state.palette = scenePalette();
    pc.vga().setGraphicsMode();
    host.addSink(this);
  }

  void phaseStarted(int scene, int phase) override {
    starts.push_back({scene, phase, host.retraceCount(), periodsElapsed(host), framesShown, driftsOf(state)});
  }
  void frame(int64_t, const Frame& picture) override {
    ++framesShown;
    if (!keepFrames) return;
    Shown s;
    std::copy_n(picture.indices.begin(), s.pixels.size(), s.pixels.begin());
    std::copy_n(picture.dac.begin(), s.dac.size(), s.dac.begin());
    shown.push_back(s);
  }
  void audio(const int16_t*, size_t, int) override {}

  // Frames drawn per phase, the last phase ending at retrace `end`.
  std::vector<int> framesPerPhase(int64_t end) const {
    std::vector<int> frames;
    for (size_t i = 0; i < starts.size(); ++i) {
      const int64_t next = i + 1 < starts.size() ? starts[i + 1].retrace : end;
      frames.push_back(static_cast<int>(next - starts[i].retrace));
    }
    return frames;
  }

  // What the first frame of phase i (0-based) left on the screen: it shows
  // at the retrace the phase's second frame or the next phase begins with.
  const Shown& afterFirstFrameOf(size_t i) const { return shown.at(starts.at(i).framesShown + 1); }

  std::vector<Segment> timeline;  // what the song reports; read by the music script
  HeadlessHost host;
  ScriptedMusic music;
  Machine pc;
  ShowState state;
  Show show;

  bool keepFrames = true;
  std::vector<PhaseStart> starts;
  size_t framesShown = 0;
  std::vector<Shown> shown;  // shown[k]: the screen as the k-th retrace wait (from 0) began
};

}  // namespace vantrel::testing
