// SPDX-License-Identifier: GPL-2.0-or-later
// What the port does for viewers who are sensitive to flashing light: the
// warning before the window's show, --gentle holding the strobe within the
// general-flash rule while leaving the show and its dumps alone, and the
// info file that says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/capture/display_timing.h"
#include "host/capture/gentle_capture.h"
#include "host/headless/headless_host.h"
#include "host/picture/flash_rule.h"
#include "host/picture/strobe_warning.h"
#include "host/program_end.h"
#include "program/assembled_show.h"
#include "support/program_runs.h"

namespace vantrel {
namespace {

using testing::runProgram;

std::filesystem::path scratch() {
  return testing::freshDir("photosensitivity", ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

constexpr FrameRate kShowRate = {kRefreshNumerator, kRefreshDenominator};

// Luminance of every presented picture (frames at `rate`), and which
// retraces the show's own picture was replaced by a held one.
class PresentedFlashes : public CaptureSink {
 public:
  explicit PresentedFlashes(FrameRate rate = kShowRate) : rate_(rate) {}
  void frame(int64_t retrace, const Frame& picture) override {
    const double level = pictureLuminance(picture);
    counter.add(level, outputFrameStartNs(retrace, rate_));
    presented.push_back({retrace, picture.indices.data(), level});
  }
  void audio(const int16_t*, size_t, int) override {}

  FrameRate rate_;
  FlashCounter counter;
  struct Presented {
    int64_t retrace;
    const uint8_t* indices;  // where the presented picture's indices live
    double level;            // its luminance
  };
  std::vector<Presented> presented;
};

struct PhaseStarts : PhaseWatcher {
  explicit PhaseStarts(const Host& host) : host(host) {}
  void phaseStarted(int scene, int phase) override { starts.push_back({scene, phase, host.retraceCount()}); }
  struct Start {
    int scene, phase;
    int64_t retrace;
  };
  const Host& host;
  std::vector<Start> starts;
};

TEST(Gentle, HoldsTheStrobeWithinTheRuleAndPresentsEverythingElseAsItIs) {
  HeadlessHost host;
  host.setAudioHeard(false);
  AssembledShow session(host, DataFiles(VANTREL_DATA_DIR), false);
  PresentedFlashes plain, gentle;
  GentleCapture gentleView(gentle, kShowRate);
  host.addSink(&plain);
  host.addSink(&gentleView);
  PhaseStarts phases(host);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play(&phases);
  } catch (const ProgramEnd&) {
  }

  EXPECT_GT(plain.counter.maxFlashesPerSecond(), kFlashesPerSecond) << "the show's strobe";
  EXPECT_LE(gentle.counter.maxFlashesPerSecond(), kFlashesPerSecond);
  // Counted as pairs: no second holds a seventh change, wherever each change
  // is taken to begin or end.
  EXPECT_LE(gentle.counter.maxChangesPerSecond(), 2 * kFlashesPerSecond);

  // The held pictures are copies; all of them fall within scene 1's strobe
  // or the second after it, while the change out of it would be one too many,
  // or within a second after it where the show itself changes too often.
  int64_t strobeFirst = -1, strobeEnd = -1;
  for (size_t i = 0; i + 1 < phases.starts.size(); ++i)
    if (phases.starts[i].scene == 1 && phases.starts[i].phase == 10) {
      strobeFirst = phases.starts[i].retrace;
      strobeEnd = phases.starts[i + 1].retrace + 1;  // its last picture shows at the next phase's first retrace
      strobeEnd += kRefreshNumerator / kRefreshDenominator + 1;
    }
  ASSERT_GE(strobeFirst, 0);
  ASSERT_EQ(gentle.presented.size(), plain.presented.size());
  FlashCounter afterStrobe;
  for (const PresentedFlashes::Presented& p : plain.presented)
    if (p.retrace > strobeEnd) afterStrobe.add(p.level, outputFrameStartNs(p.retrace, kShowRate));
  const bool flashesAfterStrobe = afterStrobe.maxChangesPerSecond() > 2 * kFlashesPerSecond;
  const int64_t worstEndNs = afterStrobe.worstWindowEndNs();
  int held = 0;
  for (size_t k = 0; k < plain.presented.size(); ++k)
    if (gentle.presented[k].indices != plain.presented[k].indices) {
      ++held;
      const int64_t retrace = plain.presented[k].retrace;
      const int64_t ns = outputFrameStartNs(retrace, kShowRate);
      if (flashesAfterStrobe && ns > worstEndNs - 1'000'000'000 && ns <= worstEndNs + 1'000'000'000) continue;
      EXPECT_GE(retrace, strobeFirst) << "held retrace " << retrace;
      EXPECT_LE(retrace, strobeEnd) << "held retrace " << retrace;
    }
  EXPECT_GT(held, 0);
}

// At 60 frames a second the rule holds on the frames the video shows, at
// their own times: the resampled show still flashes too often, the gentle
// one does not.
TEST(Gentle, AtSixtyFramesASecondCountsTheFramesTheVideoShows) {
  constexpr FrameRate kSixty = {60, 1};
  HeadlessHost host;
  host.setAudioHeard(false);
  AssembledShow session(host, DataFiles(VANTREL_DATA_DIR), false);
  PresentedFlashes plain(kSixty), gentle(kSixty);
  GentleCapture gentleView(gentle, kSixty);
  DisplayTimingResample plainAtSixty(plain, kSixty), gentleAtSixty(gentleView, kSixty);
  host.addSink(&plainAtSixty);
  host.addSink(&gentleAtSixty);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play(nullptr);
  } catch (const ProgramEnd&) {
  }
  ASSERT_EQ(gentle.presented.size(), plain.presented.size());
  EXPECT_GT(plain.counter.maxFlashesPerSecond(), kFlashesPerSecond) << "the strobe at 60 frames a second";
  EXPECT_LE(gentle.counter.maxFlashesPerSecond(), kFlashesPerSecond);
  // Counted as pairs: no second holds a seventh change, wherever each change
  // is taken to begin or end.
  EXPECT_LE(gentle.counter.maxChangesPerSecond(), 2 * kFlashesPerSecond);
}

TEST(Gentle, LeavesTheDumpsAsTheShowDrawsThem) {
  const std::filesystem::path dir = scratch();
  // The strobe, and a little of what follows it.
  const std::string frames = "1850-1990";
  ASSERT_EQ(runProgram({"--headless", "--dump", (dir / "plain").string(), "--frames", frames}, dir).status, 0);
  ASSERT_EQ(runProgram({"--headless", "--gentle", "--dump", (dir / "gentle").string(), "--frames", frames}, dir).status,
            0);
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "plain")) {
    const std::filesystem::path twin = dir / "gentle" / entry.path().filename();
    ASSERT_TRUE(std::filesystem::exists(twin)) << twin;
    EXPECT_EQ(testing::fileText(entry.path()), testing::fileText(twin)) << entry.path().filename();
    ++compared;
  }
  EXPECT_EQ(compared, 2 * 141);
}

TEST(InfoFile, InfoPrintsTheFileThatShipsBesideTheData) {
  const testing::ProgramRun run = runProgram({"--info"}, scratch());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, testing::fileText(std::filesystem::path(VANTREL_SOURCE_DIR) / "docs/Vantrel.nfo"));
  EXPECT_EQ(run.err, "");
}

TEST(InfoFile, FitsEightyColumnsOfPlainAscii) {
  const std::string text = testing::fileText(std::filesystem::path(VANTREL_SOURCE_DIR) / "docs/Vantrel.nfo");
  ASSERT_FALSE(text.empty());
  int line = 1;
  size_t column = 0;
  for (char c : text) {
    if (c == '\n') {
      ++line;
      column = 0;
      continue;
    }
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "line " << line << " has byte " << int(static_cast<unsigned char>(c));
    EXPECT_LT(++column, 81u) << "line " << line << " is longer than 80 columns";
  }
}

// The window, on SDL's dummy drivers: the menu is declined at once, so the
// run ends by itself after the title.
TEST(StrobeWarning, TheWindowWarnsOnceUnlessToldNotTo) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string line = std::string("vantrel: ") + kStrobeWarning;
  struct Case {
    std::vector<std::string> args;
    int warnings;
  };
  const Case cases[] = {
      {{"--device", "9"}, 1},
      {{"--device", "9", "--no-warning"}, 0},
      {{"--headless", "--device", "9"}, 0},  // no window, nobody to warn
  };
  for (const Case& c : cases) {
    const testing::ProgramRun run = runProgram(c.args, scratch());
    EXPECT_EQ(run.status, 1) << run.err;
    int warnings = 0;
    for (const std::string& l : testing::linesOf(run.err)) warnings += l == line;
    EXPECT_EQ(warnings, c.warnings) << c.args.back() << ": " << run.err;
  }
}

}  // namespace
}  // namespace vantrel
