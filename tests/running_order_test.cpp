// SPDX-License-Identifier: GPL-2.0-or-later
// The show sequence: the title fade on the text screen, the scene palette,
// what scene 1 starts from, and the five scenes in order.
#include "program/running_order.h"

#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "show/end_screen.h"
#include "show/scene_palette.h"
#include "support/picture_files.h"
#include "support/scene_rig.h"
#include "support/scripted_music.h"

namespace vantrel {
namespace {

struct PaletteCase {
  int entry;
  Dac::Entry rgb;
};

// The printed text becomes the test's name suffix through PrintToStringParamName, so it may hold
// letters, digits and underscores only, and no two cases may share an entry number.
void PrintTo(const PaletteCase& c, std::ostream* out) { *out << "entry" << c.entry; }

class ScenePalette : public ::testing::TestWithParam<PaletteCase> {};

// Moving the index to 77 and writing a single byte leaves the DAC in the middle of an entry's
// three components. The expected colours come out only if writeScenePalette sets the write index
// itself before its first byte.
TEST_P(ScenePalette, EntryHoldsItsRunsLevel) {
  Dac dac;
  dac.setWriteIndex(77);  // written from entry 0 whatever the index was
  dac.writeData(5);
  writeScenePalette(dac);
  EXPECT_EQ(dac.entries()[GetParam().entry], GetParam().rgb);
}

// The cases sit mostly at the turning points. Their values fit four runs of 64 entries (grey, red,
// green, blue) that climb by 2 to 62, hold it for two entries and fall back to 0: entry 95 is 31
// into the red run, giving 62, and entry 130 is 2 into the green run, giving 4.
INSTANTIATE_TEST_SUITE_P(Entries, ScenePalette,
                         ::testing::Values(PaletteCase{0, {0, 0, 0}}, PaletteCase{1, {2, 2, 2}},
                                           PaletteCase{31, {62, 62, 62}}, PaletteCase{32, {62, 62, 62}},
                                           PaletteCase{63, {0, 0, 0}}, PaletteCase{95, {62, 0, 0}},
                                           PaletteCase{96, {62, 0, 0}}, PaletteCase{130, {0, 4, 0}},
                                           PaletteCase{191, {0, 0, 0}}, PaletteCase{223, {0, 0, 62}},
                                           PaletteCase{224, {0, 0, 62}}, PaletteCase{255, {0, 0, 0}}),
                         ::testing::PrintToStringParamName());

// Trailing blanks are cut so that a row compares equal to the plain line printed on it. For an
// all-blank row find_last_not_of returns npos, npos + 1 wraps to 0, and the result is empty.
std::string rowText(const TextScreen& screen, int row) {
  std::string text;
  for (int c = 0; c < TextScreen::kColumns; ++c) text += static_cast<char>(screen.cell(c, row).character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Every picture the show loads, tiny in meaning but full-size; the song is
// over from the start, so each phase plays one pass.
const std::filesystem::path& dataDir() {
  // The static initialiser writes the files on the first call only, and every later run in the
  // process reuses them.
  static const std::filesystem::path dir = [] {
    const auto d = testing::testDir("running_order");
    for (const char* name :
         {"VANTREL.000", "VANTREL.004", "VANTREL.005", "VANTREL.006", "VANTREL.007", "VANTREL.008", "VANTREL.009"})
      testing::writePicture(d / name, [](int x, int y) { return uint8_t(1 + (x * y) % 255); });
    std::ofstream(d / "VANTREL.003") << "module";
    return d;
  }();
  return dir;
}

// Keeps the mode and colours of a frame but no pixels, as the fade checks need nothing more.
struct ShownFrame {
  VideoMode mode;
  std::array<Dac::Entry, 256> dac;
};

// Records a whole run of the show from two sides: phase starts as its watcher, shown frames as a
// sink of the host. It hands its own address to both host and show, so it must stay where it was
// built.
class ShowRun : public PhaseWatcher, public CaptureSink {
 public:
  ShowRun() : music(host, [](const Host&) { return SongPosition{255, 0}; }), pc(host, DataFiles(dataDir())) {
    fillTables(state.tables);
    host.addSink(this);
    // Queued before runShow, because nothing presses a key once the show is running.
    pc.keyboard().pushCharacter('1');
  }

  void phaseStarted(int scene, int phase) override {
    phases.emplace_back(scene, phase);
    if (scene == 1 && phase == 1) {
      // These are copies, since the scenes go on to change the state, the DAC and the frame
      // buffer.
      atScene1 = state;
      dacAtScene1 = pc.vga().dac().entries();
      modeAtScene1 = pc.vga().mode();
      callsAtScene1 = music.calls;
      const uint8_t* fb = pc.vga().frameBuffer();
      clearedAtScene1 = std::all_of(fb, fb + 64000, [](uint8_t p) { return p == 0; });
    }
  }
  void frame(int64_t, const Frame& picture) override {
    ShownFrame shown{picture.mode, {}};
    std::copy_n(picture.dac.begin(), shown.dac.size(), shown.dac.begin());
    frames.push_back(shown);
    // The text has to be taken at the first frame, while the title is still up; after runShow the
    // machine has long left the text screen.
    if (frames.size() == 1) firstText = pc.vga().text();
  }
  void audio(const int16_t*, size_t, int) override {}

  // Declaration order matters: music and pc are built from host, and show from pc, state and
  // music.
  HeadlessHost host;
  ScriptedMusic music;
  Machine pc;
  ShowState state;
  Show show{pc, state, music, this};

  std::vector<std::pair<int, int>> phases;
  std::vector<ShownFrame> frames;
  TextScreen firstText;
  ShowState atScene1;
  std::array<Dac::Entry, 256> dacAtScene1{};
  // This starts as Text, and clearedAtScene1 as false, so a run that never reaches scene 1 fails
  // both checks.
  VideoMode modeAtScene1 = VideoMode::Text;
  std::vector<std::string> callsAtScene1;
  bool clearedAtScene1 = false;
};

TEST(RunShow, TitleLinesFadeOutOnTheTextScreenOverSixtyFourFrames) {
  ShowRun run;
  // A line printed beforehand shows that the title lines are added below what is already on the
  // screen.
  run.pc.vga().printLine("C:\\>vantrel");
  runShow(run.show);
  EXPECT_EQ(rowText(run.firstText, 0), "C:\\>vantrel");
  EXPECT_EQ(rowText(run.firstText, 1), kTitleLine);
  EXPECT_EQ(rowText(run.firstText, 2), kCreditsLine);
  // Guards the indexing below, which reads up to frame 64.
  ASSERT_GT(run.frames.size(), 65u);
  for (size_t k = 0; k < 64; ++k) ASSERT_EQ(run.frames[k].mode, VideoMode::Text) << "frame " << k;
  EXPECT_EQ(run.frames[64].mode, VideoMode::Graphics);
  // Light grey (42) and white (63) of the text palette: unchanged by the
  // first pass, 0 and 1 by the 63rd; the 64th leaves the DAC black.
  EXPECT_EQ(run.frames[1].dac[7], (Dac::Entry{42, 42, 42}));
  EXPECT_EQ(run.frames[63].dac[7], (Dac::Entry{0, 0, 0}));
  EXPECT_EQ(run.frames[63].dac[63], (Dac::Entry{1, 1, 1}));
}

TEST(RunShow, SceneOneStartsFromTheSavedScenePaletteWithTheMusicPlaying) {
  ShowRun run;
  runShow(run.show);
  EXPECT_TRUE(testing::samePalette(run.atScene1.palette, testing::scenePalette()));
  for (const auto& e : run.dacAtScene1) ASSERT_EQ(e, (Dac::Entry{0, 0, 0}));
  EXPECT_EQ(run.modeAtScene1, VideoMode::Graphics);
  EXPECT_TRUE(run.clearedAtScene1);
  // The whole list is compared, so an extra, missing or reordered music call before scene 1 fails.
  EXPECT_EQ(run.callsAtScene1, (std::vector<std::string>{"loadDeviceDriver Vantrel.002 34830", "readModule",
                                                         "openSoundOutput 32 1", "beginSong", "setSongVolume 63"}));
  const ShowState& s = run.atScene1;
  EXPECT_EQ(s.fadeStep, 3);
  const Drift* drifts[] = {&s.driftX, &s.driftY, &s.drift1, &s.drift2, &s.drift3, &s.drift4};
  const int16_t steps[] = {1, 2, 1, 2, 3, 4}, indices[] = {0, 0, 30, 50, 70, 90};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(drifts[i]->position, 0) << "drift " << i;
    EXPECT_EQ(drifts[i]->step, steps[i]) << "drift " << i;
    EXPECT_EQ(drifts[i]->index, indices[i]) << "drift " << i;
  }
  // The logo edges were recorded from the logo picture (lit everywhere).
  EXPECT_EQ(s.logo.logoLeft[13], -1);
  // logoLeft is one less than the leftmost lit column, 0 - 1 = -1, while logoRight is the
  // rightmost lit column itself, 319.
  EXPECT_EQ(s.logo.logoRight[199], 319);
}

TEST(RunShow, PlaysTheFiveScenesInOrderAndReturns) {
  ShowRun run;
  runShow(run.show);
  const std::vector<int> phasesPerScene = {11, 17, 15, 15, 12};
  std::vector<std::pair<int, int>> expected;
  for (int scene = 1; scene <= 5; ++scene)
    for (int phase = 1; phase <= phasesPerScene[scene - 1]; ++phase) expected.emplace_back(scene, phase);
  // Comparing all 70 pairs at once catches a skipped, repeated or misplaced phase.
  EXPECT_EQ(run.phases, expected);
  EXPECT_EQ(std::count(run.music.calls.begin(), run.music.calls.end(), "endSong"), 0);  // the end screen's job
}

}  // namespace
}  // namespace vantrel
