// SPDX-License-Identifier: GPL-2.0-or-later
// --start's places: a scene, a scene and phase, a song time; anything else
// is refused with one line that names the forms.
#include "program/seek_target.h"

#include <gtest/gtest.h>

#include "program/command_line.h"
#include "support/default_golden.h"
#include "support/golden_frames.h"
#include "support/program_runs.h"

namespace vantrel {
namespace {

// Leaves the kind at its default, so the comparison in the parser test also checks that a scene
// place gets that default kind.
SeekTarget phaseTarget(int scene, int phase) {
  SeekTarget t;
  t.scene = scene;
  t.phase = phase;
  return t;
}

// The time is in nanoseconds from the start of the song; scene and phase keep their defaults.
SeekTarget songTime(int64_t ns) {
  SeekTarget t;
  t.kind = SeekTarget::Kind::SongTime;
  t.songNs = ns;
  return t;
}

TEST(StartPlace, ReadsScenesPhasesAndSongTimes) {
  // A scene alone means its phase 1. Minutes and seconds add up to nanoseconds: 2:15.5 is 135.5 s.
  // 12:59 is read although the song is shorter, because the parser checks only the form and the
  // song's length is checked later.
  const std::pair<const char*, SeekTarget> good[] = {
      {"3", phaseTarget(3, 1)},
      {"1", phaseTarget(1, 1)},
      {"5", phaseTarget(5, 1)},
      {"3.5", phaseTarget(3, 5)},
      {"5.12", phaseTarget(5, 12)},
      {"2:15.5", songTime(135'500'000'000)},
      {"0:00", songTime(0)},
      {"0:07.125", songTime(7'125'000'000)},
      {"12:59", songTime(779'000'000'000)},
  };
  for (const auto& [text, want] : good) {
    const auto got = parseStartPlace(text);
    ASSERT_TRUE(got) << text;
    EXPECT_EQ(*got, want) << text;
  }
  // Refused are scenes outside 1 to 5, phase 0, seconds that are not two digits below 60, missing
  // or extra parts, trailing characters, and a number too large for a 32-bit int.
  for (const char* bad : {"", "0", "6", "3.", ".5", "3.0", "3.5.1", "2:5", "2:60", ":30", "2:15.", "-1", "3a", "1:2:3",
                          "2:15.5x", "99999999999"})
    EXPECT_FALSE(parseStartPlace(bad)) << "'" << bad << "'";
}

TEST(StartPlace, BadPlaceIsOneLineNamingTheFormsAndStatusTwo) {
  const auto dir = testing::freshDir("seek_target", "bad_place");
  // There is no scene 6, so the parser itself refuses this place, with the same message as for
  // malformed text.
  const testing::ProgramRun run = testing::runProgram({"--headless", "--start", "6.1"}, dir);
  EXPECT_EQ(run.status, 2);
  const auto lines = testing::linesOf(run.err);
  ASSERT_FALSE(lines.empty());
  // Only the first line is compared, so more lines may follow it on stderr.
  EXPECT_EQ(lines[0], std::string("vantrel: bad value for --start: '6.1' (") + kStartPlaceForms + ")");
  EXPECT_EQ(run.out, "");
}

TEST(StartPlace, PhaseTheShowDoesNotHaveEndsWithStatusTwo) {
  const auto dir = testing::freshDir("seek_target", "no_such_phase");
  // 3.40 is well formed, so it gets past the parser and is refused with the scene's own range of
  // phases instead of the list of forms.
  const testing::ProgramRun run = testing::runProgram({"--headless", "--start", "3.40"}, dir);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "vantrel: --start 3.40: no such phase; scene 3 has phases 1 to 15\n");
}

// A song time at or past the song's end (5:18.4) is refused before any
// replay, in one line with the song's length; "3.0" is no place (phases
// count from 1), refused with the forms.
TEST(StartPlace, PastTheEndOfTheSongEndsWithStatusTwoAndTheSongsLength) {
  const auto dir = testing::freshDir("seek_target", "past_the_end");
  struct Case {
    const char* start;
    int status;
    std::string err;
  };
  const std::string forms = std::string(" (") + kStartPlaceForms + ")";
  // 5:18.5 is a tenth of a second past the stated length, which pins the limit closely. 3.0 fails
  // earlier, in the parser, and so gets the other message.
  const Case cases[] = {
      {"9:00", 2, "vantrel: --start 9:00: past the end of the song, which lasts 5:18.4\n"},
      {"5:30", 2, "vantrel: --start 5:30: past the end of the song, which lasts 5:18.4\n"},
      {"5:18.5", 2, "vantrel: --start 5:18.5: past the end of the song, which lasts 5:18.4\n"},
      {"3.0", 2, "vantrel: bad value for --start: '3.0'" + forms + "\n"},
  };
  for (const Case& c : cases) {
    const testing::ProgramRun run = testing::runProgram({"--headless", "--start", c.start}, dir);
    EXPECT_EQ(run.status, c.status) << c.start;
    // linesOf() splits the text at line ends, so the newline is put back before comparing.
    EXPECT_EQ(testing::linesOf(run.err).front() + "\n", c.err) << c.start;
    EXPECT_EQ(run.out, "") << c.start;
  }
}

// Every place is checked against the show's own phase tables and the
// song's length before anything of the show is shown: the one line and
// status 2 come before the title, in the window (on SDL's dummy drivers,
// strobe warning and all) as headless.
TEST(StartPlace, EveryPlaceTheShowDoesNotHaveIsRefusedBeforeTheTitle) {
  const auto dir = testing::freshDir("seek_target", "checked_first");
  const std::pair<const char*, std::string> cases[] = {
      {"1.12", "no such phase; scene 1 has phases 1 to 11"},      {"2.18", "no such phase; scene 2 has phases 1 to 17"},
      {"3.99", "no such phase; scene 3 has phases 1 to 15"},      {"3.16", "no such phase; scene 3 has phases 1 to 15"},
      {"4.16", "no such phase; scene 4 has phases 1 to 15"},      {"5.13", "no such phase; scene 5 has phases 1 to 12"},
      {"5:18.4", "past the end of the song, which lasts 5:18.4"},
  };
  testing::Launch window = testing::programLaunch();
  window.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& [start, line] : cases) {
    for (const bool headless : {true, false}) {
      SCOPED_TRACE(std::string(start) + (headless ? " headless" : " in the window"));
      const testing::ProgramRun run = headless ? testing::runProgram({"--headless", "--start", start}, dir)
                                               : testing::runLaunch(window, {"--start", start, "--device", "1"}, dir);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "vantrel: --start " + std::string(start) + ": " + line + "\n");
      EXPECT_EQ(run.out, "");
    }
  }
}

// Every song time inside the song is a place: one inside the last phase
// starts there, at the retrace of that time.
TEST(StartPlace, ASongTimeInTheLastPhaseStartsThere) {
  const auto dir = testing::freshDir("seek_target", "last_phase_time");
  const testing::GoldenRun& golden = testing::defaultGolden();
  const testing::PhaseStart& last = golden.phases.back();
  const testing::ProgramRun run =
      testing::runProgram({"--headless", "--start", "5:14", "--dump", (dir / "frames").string()}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  long first = -1;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "frames")) {
    long k = 0;
    if (std::sscanf(entry.path().filename().c_str(), "frame-%ld.png", &k) == 1 && (first < 0 || k < first)) first = k;
  }
  // 5:14.0 is 1.7 s of the song into the last phase, which began at
  // 5:12.3: the first retrace from then on.
  ASSERT_NE(golden.phaseAt(first), nullptr);
  EXPECT_EQ(*golden.phaseAt(first), last);
  EXPECT_NEAR(static_cast<double>(first - last.retrace), 1.7 * 70.0863, 1.0);
}

// The dump asks for the retraces from 0 to two past the start of scene 4
// phase 2 and gets only the two from its first picture on.
TEST(StartPlace, TraceAndDumpBeginAtThePlace) {
  testing::GoldenRun golden;
  std::istringstream list(
      testing::gunzipFile(std::filesystem::path(VANTREL_SOURCE_DIR) / "tests/golden/show-frames.txt.gz"));
  ASSERT_TRUE(testing::parseGolden(list, golden));
  long start = -1;
  for (const testing::PhaseStart& p : golden.phases)
    if (p.scene == 4 && p.phase == 2) start = static_cast<long>(p.retrace);
  ASSERT_GT(start, 0);
  const auto dir = testing::freshDir("seek_target", "trace_dump");
  const testing::ProgramRun run =
      testing::runProgram({"--headless", "--trace", "--start", "4.2", "--dump", (dir / "frames").string(), "--frames",
                           "0-" + std::to_string(start + 2)},
                          dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = testing::linesOf(run.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("scene 4 phase 2 "), std::string::npos) << lines[0];
  long first = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "%*f s frame %ld", &first), 1);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "frames"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(first, start);
  // From the phase's first picture, drawn after the retrace its line names.
  std::vector<std::string> want;
  for (long k = start + 1; k <= start + 2; ++k)
    for (const char* extension : {".png", ".raw"}) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06ld%s", k, extension);
      want.push_back(name);
    }
  EXPECT_EQ(names, want);
  // The first is the picture a run from the start has there.
  const testing::ProgramRun fromTheStart = testing::runProgram(
      {"--headless", "--dump", (dir / "whole").string(), "--frames", std::to_string(start + 1)}, dir);
  ASSERT_EQ(fromTheStart.status, 0) << fromTheStart.err;
  EXPECT_EQ(testing::fileText(dir / "frames" / want[1]), testing::fileText(dir / "whole" / want[1]));
}

}  // namespace
}  // namespace vantrel
