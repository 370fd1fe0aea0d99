// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 1: when its eleven phases begin under scripted song timelines (the
// waiting passes idle instead of waiting for a retrace), the flash of the
// plasma's first phase, the strobe, where Esc is seen, the logo plasma's
// layout around the logo edges, and what the scene hands on.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/program_end.h"
#include "scenes/scene1_plasma.h"
#include "scenes/scenes.h"
#include "show/end_screen.h"
#include "support/case_names.h"
#include "support/picture_files.h"
#include "support/scene_rig.h"

namespace vantrel {
namespace {

using testing::PrintTo;

using testing::SceneRig;
using testing::Segment;

constexpr int kPhases = 11;

// Opening picture and logo, both without a 0 pixel, and different.
const std::filesystem::path& pictureDir() {
  static const std::filesystem::path dir = [] {
    const auto d = testing::testDir("scene1");
    testing::writePicture(d / "VANTREL.009", [](int x, int y) { return uint8_t(1 + (x + y) % 200); });
    testing::writePicture(d / "VANTREL.004", [](int x, int y) { return uint8_t(201 + (x ^ y) % 50); });
    return d;
  }();
  return dir;
}

std::vector<int64_t> startPeriods(const SceneRig& rig) {
  std::vector<int64_t> periods;
  for (const auto& s : rig.starts) periods.push_back(s.period);
  return periods;
}

// Order 2 reaches row 48 at period 101, order 3 row 32 at 116, order 4
// row 48 at 286; the song is over from period 316.
const std::vector<Segment> kWholeScene = {{0, 70},   {1, 20},      {2, 10, 0}, {2, 10, 48},
                                          {3, 5, 0}, {3, 150, 32}, {4, 20, 0}, {4, 30, 48}};

struct TimelineCase {
  const char* name;
  std::vector<Segment> timeline;
  std::vector<int64_t> starts;  // retrace period each phase begins in
};

class Scene1Timeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(Scene1Timeline, PhasesBeginWhereTheSongSays) {
  SceneRig rig(GetParam().timeline, pictureDir());
  rig.keepFrames = false;
  playScene1(rig.show);
  ASSERT_EQ(rig.starts.size(), size_t(kPhases));
  for (size_t i = 0; i < rig.starts.size(); ++i) EXPECT_EQ(rig.starts[i].phase, int(i) + 1);
  EXPECT_EQ(startPeriods(rig), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, Scene1Timeline,
    ::testing::Values(
        // The opening fade takes 64 frames; the waiting passes leave within a
        // millisecond of their cue (phase 4 at row 48, not at order 3); the
        // logo fades take 128; the plasma draws 37 frames, then 20, the strobe 30.
        TimelineCase{"WholeScene", kWholeScene, {0, 64, 71, 91, 101, 229, 229, 229, 266, 286, 316}},
        // The song is past order 2 from the start: one pass or frame each.
        TimelineCase{"AlreadyPastOrder2", {{3, 100, 32}}, {0, 64, 64, 64, 64, 192, 192, 192, 193, 194, 195}},
        // Order 3 before row 32 holds phase 7; row 32 releases it.
        TimelineCase{
            "LogoWaitsForRow32", {{3, 200, 0}, {3, 10, 32}}, {0, 64, 64, 64, 64, 192, 192, 201, 211, 212, 213}}),
    ::testing::PrintToStringParamName());

TEST(Scene1, WaitingPassesIdleAMillisecondWithoutRetraces) {
  SceneRig rig({{0, 100}}, pictureDir());
  rig.keepFrames = false;
  playScene1(rig.show);
  // Phase 2 polled from period 64 to the first millisecond of period 101
  // (order 1) without a single retrace wait.
  EXPECT_EQ(rig.starts.at(2).retrace, 64);
  EXPECT_EQ(rig.starts.at(2).period, 101);
}

TEST(Scene1, OpeningPictureAndLogoFadeInOnTheStore) {
  SceneRig rig(kWholeScene, pictureDir());
  playScene1(rig.show);
  std::array<uint8_t, 65536> opening{}, logo{};
  loadPicture(rig.pc.files(), "Vantrel.009", opening.data());
  loadPicture(rig.pc.files(), "Vantrel.004", logo.data());
  const auto scene = testing::scenePalette();
  auto showsStore = [&](const testing::Shown& shown) {
    for (int k = 0; k < 256; ++k)
      if (shown.dac[k] != Dac::Entry{uint8_t(scene.savedR[k]), uint8_t(scene.savedG[k]), uint8_t(scene.savedB[k])})
        return false;
    return true;
  };
  // 64 pictures of the opening fade-in, then 64 out, then 64 in on the logo.
  ASSERT_EQ(rig.starts.at(4).framesShown, 64u);
  ASSERT_EQ(rig.starts.at(5).framesShown, 192u);
  EXPECT_EQ(testing::lowestComponent(rig.shown.at(1).dac), 0);
  EXPECT_EQ(rig.shown.at(1).dac[31], (Dac::Entry{0, 0, 0}));  // 62 - 63: still black
  EXPECT_EQ(rig.shown.at(2).dac[31], (Dac::Entry{0, 0, 0}));
  EXPECT_EQ(rig.shown.at(63).dac[31], (Dac::Entry{61, 61, 61}));
  EXPECT_TRUE(showsStore(rig.shown.at(64)));
  EXPECT_TRUE(std::equal(opening.begin(), opening.begin() + 64000, rig.shown.at(64).pixels.begin()));
  EXPECT_EQ(rig.shown.at(128).dac[31], (Dac::Entry{0, 0, 0}));  // faded out
  EXPECT_TRUE(std::equal(logo.begin(), logo.begin() + 64000, rig.shown.at(128).pixels.begin()));
  EXPECT_TRUE(showsStore(rig.shown.at(192)));
}

TEST(Scene1, FlashStartsAt62AndShowsTheStoreFromThe63rdFrame) {
  SceneRig rig({{3, 400, 32}}, pictureDir());
  playScene1(rig.show);
  const size_t first = rig.starts.at(7).framesShown;
  for (int k = 1; k <= 70; ++k)
    EXPECT_EQ(testing::lowestComponent(rig.shown.at(first + size_t(k)).dac), std::max(63 - k, 0)) << "frame " << k;
}

TEST(Scene1, PlasmaAfterAShortFlashKeepsItsLevel) {
  SceneRig rig(kWholeScene, pictureDir());
  playScene1(rig.show);
  // Phase 8 drew 37 frames (level 26); phase 9 writes no palette.
  const size_t phase9 = rig.starts.at(8).framesShown;
  for (size_t k = phase9; k <= phase9 + 20; ++k) EXPECT_EQ(testing::lowestComponent(rig.shown.at(k).dac), 26);
}

TEST(Scene1, StrobeRunsDownBySixAndRestartsAt63) {
  SceneRig rig({{4, 400, 48}}, pictureDir());
  playScene1(rig.show);
  const size_t first = rig.starts.at(9).framesShown;
  // -3 shows the store unchanged, as 0 does.
  const std::vector<int> levels = {54, 48, 42, 36, 30, 24, 18, 12, 6,  0,  63, 57, 51, 45, 39, 33, 27, 21,
                                   15, 9,  3,  0,  63, 57, 51, 45, 39, 33, 27, 21, 15, 9,  3,  0,  63};
  for (size_t k = 0; k < levels.size(); ++k)
    EXPECT_EQ(testing::lowestComponent(rig.shown.at(first + k + 1).dac), levels[k]) << "frame " << k + 1;
}

TEST(Scene1, LeavesAClearedScreenAndTheStoreUnrotated) {
  SceneRig rig(kWholeScene, pictureDir());
  rig.keepFrames = false;
  const testing::DriftSet atEntry = testing::driftsOf(rig.state);
  playScene1(rig.show);
  const uint8_t* fb = rig.pc.vga().frameBuffer();
  EXPECT_TRUE(std::all_of(fb, fb + 64000, [](uint8_t p) { return p == 0; }));
  EXPECT_TRUE(testing::samePalette(rig.state.palette, testing::scenePalette()));
  EXPECT_TRUE(testing::same(rig.state.driftX, atEntry.x) && testing::same(rig.state.driftY, atEntry.y));
  EXPECT_FALSE(testing::same(rig.state.drift4, atEntry.d4));
}

// Presses Esc at one retrace and lets it go at another (never when -1).
class EscAt : public CaptureSink {
 public:
  EscAt(Keyboard& keyboard, int64_t press, int64_t release) : keyboard_(keyboard), press_(press), release_(release) {}
  void frame(int64_t retrace, const Frame&) override {
    if (retrace == press_) keyboard_.scanCode(kEscMake);
    if (retrace == release_) keyboard_.scanCode(kEscBreak);
  }
  void audio(const int16_t*, size_t, int) override {}

 private:
  Keyboard& keyboard_;
  int64_t press_, release_;
};

std::string rowText(const TextScreen& screen, int row) {
  std::string text;
  for (int c = 0; c < TextScreen::kColumns; ++c) text += static_cast<char>(screen.cell(c, row).character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct EscCase {
  const char* name;
  int64_t press, release;
  int endsInPhase;  // 0: the scene plays to its end
};

class Scene1Esc : public ::testing::TestWithParam<EscCase> {};

TEST_P(Scene1Esc, EndsTheShowOnlyFromPhasesThatTestIt) {
  const EscCase& c = GetParam();
  SceneRig rig(kWholeScene, pictureDir());
  rig.keepFrames = false;
  EscAt esc(rig.pc.keyboard(), c.press, c.release);
  rig.host.addSink(&esc);
  try {
    playScene1(rig.show);
    EXPECT_EQ(c.endsInPhase, 0) << "Esc was not seen";
    EXPECT_EQ(rig.starts.size(), size_t(kPhases));
  } catch (const ProgramEnd& end) {
    ASSERT_NE(c.endsInPhase, 0) << "Esc was seen";
    EXPECT_EQ(end.status, 0);
    ASSERT_FALSE(rig.starts.empty());
    EXPECT_EQ(rig.starts.back().phase, c.endsInPhase);
    ASSERT_GE(rig.music.calls.size(), 4u);
    const std::vector<std::string> stops(rig.music.calls.end() - 4, rig.music.calls.end());
    EXPECT_EQ(stops, (std::vector<std::string>{"endSong", "closeSoundOutput", "releaseModule", "releaseDeviceDriver"}));
    EXPECT_EQ(rig.pc.vga().mode(), VideoMode::Text);
    EXPECT_EQ(rowText(rig.pc.vga().text(), 2), kClosingLine);
  }
}

INSTANTIATE_TEST_SUITE_P(Presses, Scene1Esc,
                         ::testing::Values(EscCase{"DuringTheOpeningFade", 5, 60, 0},
                                           EscCase{"HeldIntoTheFirstWait", 5, -1, 2},
                                           EscCase{"DuringTheLogoFades", 110, 220, 0},
                                           EscCase{"InTheFlash", 240, -1, 8}, EscCase{"InThePlainPlasma", 270, 272, 9},
                                           EscCase{"InTheStrobe", 290, -1, 0}),
                         ::testing::PrintToStringParamName());

// The logo plasma kernel on its own, over logo edges set by hand.
class LogoPlasma : public ::testing::Test {
 protected:
  LogoPlasma() {
    fillTables(state.tables);
    terms.tables = &state.tables;
    terms.logo = &state.logo;
    terms.p1 = 45;
    terms.p3 = 301;
    for (int y = 13; y < 200; ++y) litBetween(y, 150, 170);
    frameBuffer.fill(kUntouched);
  }
  void litBetween(int y, int l, int r) {
    state.logo.logoLeft[y] = static_cast<int16_t>(l - 1);
    state.logo.logoWidth[y] = static_cast<int16_t>(r - l);
    state.logo.logoRight[y] = static_cast<int16_t>(r);
  }
  int value(int x, int y) const {
    const auto& c = state.tables.cos320;
    return c[x] + c[y] + c[terms.p3 + terms.p1];
  }
  // The bytes from `at` on hold wave row y for the columns from..to.
  ::testing::AssertionResult holdsWave(int at, int y, int from, int to) const {
    for (int x = from; x <= to; ++x)
      if (frameBuffer[at + x - from] != value(x, y))
        return ::testing::AssertionFailure() << "wave row " << y << " column " << x;
    return ::testing::AssertionSuccess();
  }
  bool untouched(int from, int count) const {
    return std::all_of(frameBuffer.begin() + from, frameBuffer.begin() + from + count,
                       [](uint8_t p) { return p == kUntouched; });
  }

  static constexpr uint8_t kUntouched = 250;  // above the plasma's 186
  ShowState state;
  FrameTerms terms;
  std::array<uint8_t, 65536> frameBuffer{};
};

TEST_F(LogoPlasma, TopBandFillsEvenRowsUpTo12) {
  drawLogoPlasma(terms, frameBuffer.data());
  for (int y = 0; y <= 12; y += 2) EXPECT_TRUE(holdsWave(y * 320, y, 0, 319));
  for (int y = 1; y <= 13; y += 2) EXPECT_TRUE(untouched(y * 320, 320)) << "row " << y;
}

TEST_F(LogoPlasma, WaveRowGoesAroundTheLogoOneRowLower) {
  litBetween(57, 100, 219);
  drawLogoPlasma(terms, frameBuffer.data());
  const int row58 = 58 * 320;
  EXPECT_TRUE(holdsWave(row58, 57, 0, 99));
  EXPECT_TRUE(untouched(row58 + 100, 119));  // columns 100..218 keep the logo
  EXPECT_TRUE(holdsWave(row58 + 219, 57, 219, 319));
  EXPECT_TRUE(untouched(57 * 320, 320));
  EXPECT_TRUE(untouched(59 * 320, 320));
}

TEST_F(LogoPlasma, LogoLitAtColumn0LeavesNothingLeftOfIt) {
  litBetween(13, 0, 300);
  drawLogoPlasma(terms, frameBuffer.data());
  EXPECT_TRUE(untouched(14 * 320, 300));
  EXPECT_TRUE(holdsWave(14 * 320 + 300, 13, 300, 319));
}

TEST_F(LogoPlasma, LastRowLandsPastTheShownArea) {
  drawLogoPlasma(terms, frameBuffer.data());
  EXPECT_TRUE(holdsWave(64000, 199, 0, 149));
  EXPECT_TRUE(holdsWave(64000 + 170, 199, 170, 319));
  EXPECT_TRUE(untouched(64320, 65536 - 64320));
}

TEST_F(LogoPlasma, RowWithoutLitPixelsShiftsTheRestOfTheBandByOneByte) {
  state.logo.logoLeft[101] = state.logo.logoWidth[101] = state.logo.logoRight[101] = 0;
  drawLogoPlasma(terms, frameBuffer.data());
  const int row102 = 102 * 320;
  // 321 bytes: column 0, then the whole row again.
  EXPECT_TRUE(holdsWave(row102, 101, 0, 0));
  EXPECT_TRUE(holdsWave(row102 + 1, 101, 0, 319));
  // Every later wave row starts one byte on.
  EXPECT_TRUE(holdsWave(104 * 320 + 1, 103, 0, 149));
  EXPECT_TRUE(holdsWave(104 * 320 + 171, 103, 170, 319));
  EXPECT_TRUE(untouched(104 * 320, 1));
  EXPECT_TRUE(holdsWave(64001, 199, 0, 149));
  EXPECT_TRUE(untouched(64321, 65536 - 64321));
  // Rows above the empty one are where they were.
  EXPECT_TRUE(holdsWave(100 * 320, 99, 0, 149));
}

}  // namespace
}  // namespace vantrel
