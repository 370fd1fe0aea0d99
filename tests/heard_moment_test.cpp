// SPDX-License-Identifier: GPL-2.0-or-later
// The show's questions about the song are answered for the moment the
// picture they decide is seen: the middle of its display period. Here a
// scripted song changes at known samples of a headless run (44.1 kHz, from
// the clock's start), and the pictures are checked against that rule.
//
// Where the samples fall (retrace k begins at k / 70.0863 s):
//   retrace 100 begins at sample 62922.43, its middle at 63237.04,
//   retrace 101 begins at 63551.65, its middle at 63866.26,
//   retrace 102's middle is at 64495.49.
#include "show/heard_moment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "display/machine.h"
#include "host/headless/headless_host.h"
#include "show/phase.h"
#include "support/scripted_music.h"

namespace vantrel {
namespace {

class Silence : public AudioSource {
 public:
  void render(int16_t* samples, size_t frames) override { std::fill_n(samples, frames * 2, int16_t{0}); }
};

// The first colour index of every picture shown, by retrace.
class FirstPixels : public CaptureSink {
 public:
  void frame(int64_t retrace, const Frame& picture) override {
    if (shown.size() <= static_cast<size_t>(retrace)) shown.resize(static_cast<size_t>(retrace) + 1, -1);
    shown[static_cast<size_t>(retrace)] = picture.indices[0];
  }
  void audio(const int16_t*, size_t, int) override {}

  // The first retrace whose picture starts with `index`.
  std::optional<int64_t> firstShowing(int index) const {
    const auto at = std::find(shown.begin(), shown.end(), index);
    if (at == shown.end()) return std::nullopt;
    return at - shown.begin();
  }

  std::vector<int> shown;
};

void fillWith1(const FrameTerms&, uint8_t* frameBuffer) { std::fill_n(frameBuffer, kGraphicsBytes, uint8_t{1}); }
void fillWith2(const FrameTerms&, uint8_t* frameBuffer) { std::fill_n(frameBuffer, kGraphicsBytes, uint8_t{2}); }
// The cross-fade's row, where a test can read it.
void writeRow(const FrameTerms& terms, uint8_t* frameBuffer) { frameBuffer[0] = static_cast<uint8_t>(terms.songRow); }

// A headless show whose song is a function of the sample heard.
struct Rig {
  explicit Rig(std::function<SongPosition(uint64_t sample)> song)
      : music([this, song = std::move(song)](int64_t heardAtNs) { return song(host.audibleSampleAt(heardAtNs)); }) {
    host.addSink(&pixels);
    host.startAudio(AudioFormat{44100, 2, true}, silence);
    pc.vga().setGraphicsMode();
  }

  void play(std::span<const Phase> phases) {
    SceneLocals locals;
    playPhases(show, 2, phases, locals);
  }

  HeadlessHost host;
  Silence silence;
  FirstPixels pixels;
  ScriptedMusic music;
  Machine pc{host, DataFiles(".")};
  ShowState state;
  Show show{pc, state, music};
};

Phase drawing(uint8_t order, Kernel kernel) {
  Phase p;
  p.order = order;
  p.draw = kernel;
  p.palette = PaletteStep::None;
  p.testsEsc = false;
  return p;
}

Phase waitingPass(uint8_t order) {
  Phase p;
  p.order = order;
  p.palette = PaletteStep::None;
  p.waitsForRetrace = false;
  p.testsEsc = false;
  return p;
}

struct BoundaryCase {
  const char* where;
  uint64_t sample;       // order 1 begins here
  int64_t firstRetrace;  // the first picture of its phase
};

// Seen from retrace j when the order is heard by j's middle, not before
// j - 1's middle: never more than half a period from the sound.
const BoundaryCase kBoundaries[] = {
    {"end of retrace 99", 62922, 100},
    {"start of retrace 100", 62923, 100},
    {"heard at retrace 100's middle", 63237, 100},
    {"just after retrace 100's middle", 63238, 101},
    {"end of retrace 100", 63551, 101},
};

enum class Before { DrawingPhase, WaitingPass };

void PrintTo(Before before, std::ostream* out) { *out << (before == Before::DrawingPhase ? "Drawing" : "Waiting"); }

class PhaseBoundary : public ::testing::TestWithParam<Before> {};

TEST_P(PhaseBoundary, TheNewPhaseIsFirstSeenAtTheRetraceWhoseMiddleHearsIt) {
  for (const BoundaryCase& c : kBoundaries) {
    Rig rig([&c](uint64_t sample) {
      // Order 1 lasts 4000 samples (6 frames); then order 2 ends the run.
      const uint8_t order = sample < c.sample ? 0 : sample < c.sample + 4000 ? 1 : 2;
      return SongPosition{order, 0};
    });
    const Phase phases[] = {GetParam() == Before::DrawingPhase ? drawing(0, fillWith1) : waitingPass(0),
                            drawing(1, fillWith2)};
    rig.play(phases);
    EXPECT_EQ(rig.pixels.firstShowing(2), c.firstRetrace) << c.where;
    // The sound starts within half a period of the picture.
    const double soundMs = static_cast<double>(c.sample) * 1000.0 / 44100;
    const double pictureMs = static_cast<double>(retraceStartNs(c.firstRetrace)) * 1e-6;
    EXPECT_LE(std::abs(pictureMs - soundMs), 500.0 * kRefreshDenominator / kRefreshNumerator) << c.where;
  }
}

INSTANTIATE_TEST_SUITE_P(Before, PhaseBoundary, ::testing::Values(Before::DrawingPhase, Before::WaitingPass),
                         ::testing::PrintToStringParamName());

TEST(CrossFadeRow, EachFrameShowsTheRowHeardInTheMiddleOfItsDisplayPeriod) {
  // Row 1 from the start of retrace 100, row 2 from just after its middle,
  // row 3 from the sample heard at 101's middle, row 4 after 102's middle;
  // order 0 ends at sample 70000.
  Rig rig([](uint64_t sample) {
    const uint64_t starts[] = {62923, 63238, 63866, 64500};
    const auto row = static_cast<uint8_t>(std::upper_bound(std::begin(starts), std::end(starts), sample) - starts);
    return SongPosition{static_cast<uint8_t>(sample < 70000 ? 0 : 1), row};
  });
  Phase crossFade = drawing(0, writeRow);
  crossFade.readsRowAfterRetrace = true;
  rig.play({&crossFade, 1});

  struct Case {
    size_t retrace;
    int row;
  };
  // Row 2 lasts less than a frame and is never drawn.
  const Case cases[] = {{99, 0}, {100, 1}, {101, 3}, {102, 3}, {103, 4}};
  for (const Case& c : cases) EXPECT_EQ(rig.pixels.shown.at(c.retrace), c.row) << "retrace " << c.retrace;
}

TEST(HeardMoment, IsTheMiddleOfTheRetraceThePictureIsSeenFrom) {
  HeadlessHost host;
  Silence silence;
  host.startAudio(AudioFormat{44100, 2, true}, silence);
  Machine pc{host, DataFiles(".")};
  for (int k = 0; k < 100; ++k) pc.waitRetrace();
  // Right after the wait for retrace 100: this picture is seen from 100,
  // the next from 101; a waiting pass 3 ms in also decides the one from 101.
  EXPECT_EQ(heardMomentNs(host, Decides::ThisPicture), midRetraceNs(100));
  EXPECT_EQ(heardMomentNs(host, Decides::NextPicture), midRetraceNs(101));
  for (int i = 0; i < 3; ++i) host.idle(pc.vga().frame(), pc.keyboard());
  EXPECT_EQ(heardMomentNs(host, Decides::NextPicture), midRetraceNs(101));
  // Headless, the sample heard there is exact: 63237.04 and 63866.26.
  EXPECT_EQ(host.audibleSampleAt(midRetraceNs(100)), 63237u);
  EXPECT_EQ(host.audibleSampleAt(midRetraceNs(101)), 63866u);
  EXPECT_EQ(midRetraceNs(100), 1'433'946'434);
}

}  // namespace
}  // namespace vantrel
