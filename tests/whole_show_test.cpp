// SPDX-License-Identifier: GPL-2.0-or-later
// The whole show in this process, as the program plays it headless with the
// default data set and the first sound device: every phase of every scene in
// order, the end screen, and the same pictures on every run, slow or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/program_end.h"
#include "program/assembled_show.h"
#include "show/end_screen.h"
#include "support/sound_fixtures.h"

namespace vantrel {
namespace {

// What one presented retrace showed, hashed: the 64,000 shown bytes and the
// DAC, and in text mode the text screen as well.
struct Shown {
  VideoMode mode;
  size_t hash;
  Dac::Entry lightGrey;  // DAC entry 7: the text colour of the closing lines
  bool operator==(const Shown&) const = default;
};

size_t hashBytes(const void* bytes, size_t size) {
  return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size));
}

size_t combine(size_t seed, size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

size_t hashOf(const Frame& picture) {
  size_t hash = hashBytes(picture.indices.data(), picture.indices.size());
  hash = combine(hash, hashBytes(picture.dac.data(), picture.dac.size_bytes()));
  if (picture.mode == FrameMode::Text)
    for (const TextCell& cell : picture.cells) hash = combine(hash, size_t{cell.character} << 8 | cell.attribute);
  return hash;
}

class Watch : public PhaseWatcher, public CaptureSink {
 public:
  void phaseStarted(int scene, int phase) override { phases.emplace_back(scene, phase); }
  void frame(int64_t, const Frame& picture) override {
    shown.push_back({picture.mode, hashOf(picture), picture.dac[7]});
  }
  void audio(const int16_t*, size_t, int) override {}

  std::vector<std::pair<int, int>> phases;
  std::vector<Shown> shown;
};

struct ShowRun {
  std::vector<std::pair<int, int>> phases;
  std::vector<Shown> shown;
  ProgramEnd end{-1, "the show returned without ending the program"};
  std::vector<std::string> textRows;
  bool soundOpenedEver = false, soundOpenAtEnd = true;
  VideoMode finalMode = VideoMode::Graphics;
  std::array<Dac::Entry, 256> finalDac{};
};

// The show as the program wires it: the menu's answer '1' waits in the key
// buffer before the show starts.
ShowRun playWholeShow(bool slowMode) {
  Watch watch;
  testing::DeviceWatchingHost host;
  host.addSink(&watch);
  AssembledShow session(host, DataFiles(VANTREL_DATA_DIR), slowMode);
  session.pc.keyboard().pushCharacter('1');
  ShowRun run;
  try {
    session.play(&watch);
  } catch (const ProgramEnd& end) {
    run.end = end;
  }
  run.soundOpenedEver = !host.opened.empty();
  run.soundOpenAtEnd = host.open;
  run.phases = std::move(watch.phases);
  run.shown = std::move(watch.shown);
  run.textRows = testing::textRows(session.pc.vga().text());
  run.finalMode = session.pc.vga().mode();
  run.finalDac = session.pc.vga().dac().entries();
  return run;
}

TEST(WholeShow, PlaysEveryPhaseInOrderAndEndsThroughTheEndScreen) {
  const ShowRun run = playWholeShow(false);

  const int phasesPerScene[] = {11, 17, 15, 15, 12};
  std::vector<std::pair<int, int>> expected;
  for (int scene = 1; scene <= 5; ++scene)
    for (int phase = 1; phase <= phasesPerScene[scene - 1]; ++phase) expected.emplace_back(scene, phase);
  EXPECT_EQ(run.phases, expected);

  EXPECT_EQ(run.end.status, 0);
  EXPECT_EQ(run.end.report, "");
  EXPECT_TRUE(run.soundOpenedEver);
  EXPECT_FALSE(run.soundOpenAtEnd) << "the sound output was left open";
  EXPECT_EQ(run.finalMode, VideoMode::Text);
  std::vector<std::string> closing(TextScreen::kRows);
  closing[0] = kTitleLine;
  closing[1] = kCreditsLine;
  closing[2] = kClosingLine;
  EXPECT_EQ(run.textRows, closing);

  // The end screen fades in over the last 64 retraces, from black after the
  // last scene's picture; its final pass shows after the last retrace, when
  // the text colours stand at full strength.
  ASSERT_GT(run.shown.size(), 65u);
  const size_t endScreen = run.shown.size() - 64;
  EXPECT_EQ(run.shown[endScreen - 1].mode, VideoMode::Graphics);
  for (size_t k = endScreen; k < run.shown.size(); ++k) {
    ASSERT_EQ(run.shown[k].mode, VideoMode::Text) << "retrace " << k;
    // Retrace p shows what pass p - 1 wrote: light grey (42) less 64 - p.
    const int level = std::max(0, 42 - 64 + static_cast<int>(k - endScreen));
    ASSERT_EQ(run.shown[k].lightGrey, (Dac::Entry{uint8_t(level), uint8_t(level), uint8_t(level)})) << "retrace " << k;
  }
  EXPECT_EQ(run.finalDac[7], (Dac::Entry{42, 42, 42}));
  EXPECT_EQ(run.finalDac[63], (Dac::Entry{63, 63, 63}));
}

TEST(WholeShow, RunsAgainAndInSlowModeShowTheSamePictures) {
  const ShowRun first = playWholeShow(false);
  const ShowRun second = playWholeShow(false);
  const ShowRun slow = playWholeShow(true);

  // The hashes tell the pictures apart: most retraces show a picture of
  // their own, so equal sequences mean equal pictures.
  const std::set<size_t> distinct = [&] {
    std::set<size_t> hashes;
    for (const Shown& s : first.shown) hashes.insert(s.hash);
    return hashes;
  }();
  EXPECT_GT(distinct.size(), first.shown.size() / 2);

  ASSERT_EQ(second.shown.size(), first.shown.size());
  EXPECT_TRUE(second.shown == first.shown) << "a second run showed other pictures";
  ASSERT_EQ(slow.shown.size(), first.shown.size());
  EXPECT_TRUE(slow.shown == first.shown) << "slow mode showed other pictures";
  EXPECT_EQ(slow.end.status, 0);
}

}  // namespace
}  // namespace vantrel
