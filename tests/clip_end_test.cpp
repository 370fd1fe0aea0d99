// SPDX-License-Identifier: GPL-2.0-or-later
// --end: a run ends just before the picture a --start of the same place
// begins with, so a clip up to a place and one from it meet exactly; a
// place the show has not, or one not after the start, is refused before
// the title with one line and status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/picture/frame_digest.h"
#include "program/seek_target.h"
#include "support/golden_frames.h"
#include "support/program_runs.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

struct EndCase {
  std::vector<std::string> args;
  int status;
  std::string firstErr;  // "" for none
};

// The default song lasts 5:18.4; scene 3 has 15 phases.
TEST(ClipEnd, FormsAreCheckedBeforeTheTitle) {
  const fs::path dir = testing::freshDir("clip_end", "forms");
  const std::string forms = std::string(" (") + kStartPlaceForms + ")";
  const EndCase cases[] = {
      {{"--end", "1.3"}, 0, ""},
      {{"--end", "0:05"}, 0, ""},
      {{"--start", "5.11", "--end", "5.12"}, 0, ""},
      {{"--start", "0:20", "--end", "2"}, 0, ""},
      {{"--end", "3.99"}, 2, "vantrel: --end 3.99: no such phase; scene 3 has phases 1 to 15"},
      {{"--end", "9:00"}, 2, "vantrel: --end 9:00: past the end of the song, which lasts 5:18.4"},
      {{"--end", "5:18.5"}, 2, "vantrel: --end 5:18.5: past the end of the song, which lasts 5:18.4"},
      {{"--start", "3", "--end", "2"}, 2, "vantrel: --end 2 is not after --start 3"},
      {{"--start", "3.5", "--end", "3.5"}, 2, "vantrel: --end 3.5 is not after --start 3.5"},
      {{"--start", "2:00", "--end", "1:59.9"}, 2, "vantrel: --end 1:59.9 is not after --start 2:00"},
      // Scene 2 begins 25.6 s into the song.
      {{"--start", "2", "--end", "0:10"}, 2, "vantrel: --end 0:10 is not after --start 2"},
      {{"--end", "3.0"}, 2, "vantrel: bad value for --end: '3.0'" + forms},
      {{"--end", "6"}, 2, "vantrel: bad value for --end: '6'" + forms},
  };
  for (const EndCase& c : cases) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const testing::ProgramRun run = testing::runProgram(args, dir);
    const std::string name = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.status, c.status) << name << "\n" << run.err;
    const auto lines = testing::linesOf(run.err);
    EXPECT_EQ(lines.empty() ? "" : lines.front(), c.firstErr) << name;
    // A refused end shows nothing of the show; a clip its title.
    EXPECT_EQ(run.out.empty(), c.status != 0) << name << "\n" << run.out;
  }
}

// The retraces a headless run dumps, in order.
std::vector<long> dumpedRetraces(const fs::path& folder) {
  std::vector<long> retraces;
  if (!fs::exists(folder)) return retraces;
  for (const auto& entry : fs::directory_iterator(folder)) {
    long retrace = -1;
    if (entry.path().extension() == ".raw" &&
        std::sscanf(entry.path().filename().c_str(), "frame-%ld.raw", &retrace) == 1)
      retraces.push_back(retrace);
  }
  std::sort(retraces.begin(), retraces.end());
  return retraces;
}

struct Seam {
  const char* place;
  long around;  // a retrace near where the place begins
};

// A clip up to a place and a clip from it, dumped over the same retraces
// around the place: together exactly those retraces, each once, and the
// pictures the whole show has there.
TEST(ClipEnd, AClipToAPlaceAndOneFromItMeetWithoutGapOrOverlap) {
  testing::GoldenRun golden;
  std::istringstream list(testing::gunzipFile(fs::path(VANTREL_SOURCE_DIR) / "tests/golden/show-frames.txt.gz"));
  ASSERT_TRUE(testing::parseGolden(list, golden));
  long phase42 = -1;
  for (const testing::PhaseStart& p : golden.phases)
    if (p.scene == 4 && p.phase == 2) phase42 = static_cast<long>(p.retrace);
  ASSERT_GT(phase42, 0);
  // The song starts with scene 1's first phase; 2:15.5 of it is that many
  // retraces on.
  const long songStart = static_cast<long>(golden.phases.front().retrace);
  const long at135 = songStart + std::lround(135.5 * kRefreshNumerator / kRefreshDenominator);

  for (const Seam& seam : {Seam{"4.2", phase42}, Seam{"2:15.5", at135}}) {
    const fs::path dir =
        testing::freshDir("clip_end", std::string("seam_") + (seam.place[1] == '.' ? "phase" : "time"));
    const long first = seam.around - 6, last = seam.around + 6;
    const std::string frames = std::to_string(first) + "-" + std::to_string(last);
    const testing::ProgramRun upTo = testing::runProgram(
        {"--headless", "--end", seam.place, "--dump", (dir / "to").string(), "--frames", frames}, dir);
    const testing::ProgramRun from = testing::runProgram(
        {"--headless", "--start", seam.place, "--dump", (dir / "from").string(), "--frames", frames}, dir);
    ASSERT_EQ(upTo.status, 0) << upTo.err;
    ASSERT_EQ(from.status, 0) << from.err;
    const std::vector<long> to = dumpedRetraces(dir / "to"), on = dumpedRetraces(dir / "from");
    ASSERT_FALSE(to.empty()) << seam.place;
    ASSERT_FALSE(on.empty()) << seam.place;
    EXPECT_EQ(to.front(), first) << seam.place;
    EXPECT_EQ(to.back() + 1, on.front()) << seam.place;
    EXPECT_EQ(on.back(), last) << seam.place;
    EXPECT_EQ(to.size() + on.size(), static_cast<size_t>(last - first + 1)) << seam.place;
    for (long r : to) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06ld.raw", r);
      // 64,000 frame-buffer bytes, then the 768 DAC bytes.
      const std::string raw = testing::fileText(dir / "to" / name);
      ASSERT_EQ(raw.size(), 64'768u);
      const testing::RetraceDigest& want = golden.retraces[static_cast<size_t>(r)];
      EXPECT_EQ(wordHash(raw.data(), 64'000), want.picture) << seam.place << " retrace " << r;
      EXPECT_EQ(wordHash(raw.data() + 64'000, 768), want.dac) << seam.place << " retrace " << r;
    }
  }
}

// In the window the program ends at the place by itself, as Q ends it:
// status 0, nothing but the trace on standard error, no phase from the
// end on: the trace ends with phase 1.6, as a headless run of it does.
TEST(ClipEnd, TheWindowEndsThereByItself) {
  const testing::VirtualDisplay display;
  ASSERT_TRUE(display.display()) << "Xvfb did not start";
  const fs::path dir = testing::freshDir("clip_end", "window");
  const testing::Launch launch = testing::windowLaunch(*display.display(), dir);
  testing::RunningProgram program(launch,
                                  {"--device", "6", "--no-warning", "--trace", "--start", "1.5", "--end", "1.7"}, dir);
  using namespace std::chrono_literals;
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (program.running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(program.running()) << "still playing a minute later";
  program.signal(SIGKILL);
  const testing::ProgramRun run = program.wait();
  EXPECT_EQ(run.status, 0) << run.err;
  const auto lines = testing::linesOf(run.err);
  ASSERT_FALSE(lines.empty()) << run.err;
  for (const std::string& line : lines) EXPECT_NE(line.find(" s  frame "), std::string::npos) << line;
  EXPECT_NE(lines.back().find("scene 1 phase 6 "), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vantrel
