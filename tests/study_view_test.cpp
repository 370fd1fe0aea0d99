// SPDX-License-Identifier: GPL-2.0-or-later
// The study view's panels, read back from the pixels they draw: the song
// panel's rows against the tests' own reading of the module, the show
// panel at every phase start of the golden list, the palette panel against
// the frame's DAC; and the show itself, with the panels filled and drawn at
// every retrace, against the golden list.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "display/keyboard.h"
#include "display/vga.h"
#include "host/picture/study_panels.h"
#include "host/sdl/study_canvas.h"
#include "program/position_display.h"
#include "program/show_runner.h"
#include "program/study_filler.h"
#include "show/phase.h"
#include "support/canvas_text.h"
#include "support/gdm_patterns.h"
#include "support/golden_frames.h"
#include "support/song_start.h"
#include "support/sound_fixtures.h"

namespace vantrel::testing {
namespace {

const std::filesystem::path kGoldenFile = std::filesystem::path(VANTREL_SOURCE_DIR) / "tests/golden/show-frames.txt.gz";

std::vector<uint8_t> fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The engine counts octaves from C-0 one above the file's numbering.
constexpr int kOctaveShown = 1;

// The canvas lines of the song panel's rows for `channel`'s block.
int rowLine(int channel, int i) {
  return kSongFirstRowLine + channel / kChannelsPerBlock * (2 * kStudyRowsAround + 2) + i;
}
int cellColumn(int channel) { return 3 + channel % kChannelsPerBlock * 14; }

bool highlighted(const RgbFrame& canvas, int column, int line) {
  // The canvas's own paper is that of its top left corner.
  return canvas.pixels[static_cast<size_t>(line * 16 * canvas.width + column * 8)] != canvas.pixels[0];
}

// The 17 rows the song panel shows around (order, row), cell by cell, as
// read from the canvas, against the same rows of the tests' own reading.
void expectRowsAsRead(const RgbFrame& canvas, const GdmReading& song, int order, int row) {
  const auto& pattern = song.patterns.at(song.orders.at(static_cast<size_t>(order)));
  for (int i = 0; i <= 2 * kStudyRowsAround; ++i) {
    const int shownRow = row - kStudyRowsAround + i;
    const std::string number = textAt(canvas, 0, rowLine(0, i), 2);
    if (shownRow < 0 || shownRow >= 64) {
      EXPECT_EQ(number, "  ") << "order " << order << " row " << row << ": line " << i << " is off the pattern";
      continue;
    }
    char want[4];
    std::snprintf(want, sizeof want, "%02d", shownRow);
    EXPECT_EQ(number, want) << "order " << order << " row " << row;
    EXPECT_EQ(highlighted(canvas, 0, rowLine(0, i)), shownRow == row) << "order " << order << " row " << shownRow;
    for (int channel = 0; channel < std::min(song.channels, 2 * kChannelsPerBlock); ++channel)
      EXPECT_EQ(textAt(canvas, cellColumn(channel), rowLine(channel, i), 13),
                gdmCellText(pattern[static_cast<size_t>(shownRow)][static_cast<size_t>(channel)], kOctaveShown))
          << "order " << order << " row " << shownRow << " channel " << channel + 1;
  }
}

// The fixture song (a pattern break in its second pattern, five orders)
// played by the engine alone, the panels drawn at every retrace.
class StudySongTest : public SoundDataDir {};

TEST_F(StudySongTest, RowsEqualTheTestsOwnReadingAroundABreakAndInTheLastOrder) {
  const std::vector<uint8_t> module = data::writeGdm(fixtureSong(4));
  const std::optional<GdmReading> reading = readGdmPatterns(module);
  ASSERT_TRUE(reading);
  write("Vantrel.002", fixturePack());
  write("Vantrel.003", module);
  DataFiles files(dir);
  HeadlessHost host;
  XmpEngine engine(host, files);
  const testing::SongRead read = testing::readSong(engine, files);
  ASSERT_EQ(read.driverStatus, 0);
  ASSERT_EQ(read.moduleFlags, 0);
  ASSERT_EQ(testing::startSong(engine), 0);

  // A phase that lasts to the end of order 1, which its break ends at row 40.
  constexpr Phase kToTheEndOfOrder1[] = {{.order = 1}};
  PhaseRecord playing;
  playing.begun = {.scene = 2, .phase = 1, .table = kToTheEndOfOrder1, .tableSize = 1};
  StudyFiller filler(host, engine, playing);

  struct Place {
    int order, row;
    int rowsLeft;  // of the phase above, -1 off its order
  };
  const Place kPlaces[] = {{0, 0, -1}, {1, 12, 28}, {1, 40, 0}, {2, 7, -1}, {3, 12, -1}, {4, 63, -1}};
  std::map<std::pair<int, int>, bool> seen;
  Vga vga;
  Keyboard keyboard;
  StudySnapshot snapshot;
  RgbFrame canvas;
  for (int retrace = 0; retrace < 3000 && seen.size() < std::size(kPlaces); ++retrace) {
    host.waitRetrace(vga.frame(), keyboard);
    playing.made.by = playing.begun;
    playing.made.retrace = host.retraceCount();
    filler.fill(snapshot);
    drawStudyPanels(snapshot, vga.frame(), {}, canvas);
    for (const Place& place : kPlaces) {
      if (snapshot.order != place.order || snapshot.row != place.row || seen[{place.order, place.row}]) continue;
      seen[{place.order, place.row}] = true;
      expectRowsAsRead(canvas, *reading, place.order, place.row);
      if (place.rowsLeft >= 0) {
        EXPECT_EQ(snapshot.rowsLeft, place.rowsLeft) << "order " << place.order << " row " << place.row;
      }
    }
  }
  for (const Place& place : kPlaces) {
    const bool heard = seen[{place.order, place.row}];
    EXPECT_TRUE(heard) << "never heard order " << place.order << " row " << place.row;
  }
}

// The default show, headless, with the panels filled and drawn for every
// presented retrace, both afresh and on a canvas kept from one retrace to
// the next as the window keeps it; what they showed at the retraces asked
// for.
struct Inspected {
  std::string phase;  // the highlighted line of the phase list
  std::string note;
  int rowsLeft = -1;
  RgbFrame canvas;
  std::vector<DacEntry> dac;
  int order = 0, row = 0;
  std::vector<CanvasArea> drawnAgain;  // on the kept canvas
};

class StudySink : public CaptureSink {
 public:
  StudySink(AssembledShow& session, std::vector<int64_t> phaseRetraces, std::vector<std::pair<int, int>> positions,
            std::vector<int64_t> keptRetraces)
      : session_(session),
        phaseRetraces_(std::move(phaseRetraces)),
        positions_(std::move(positions)),
        kept_(std::move(keptRetraces)) {}

  void frame(int64_t retrace, const Frame& picture) override {
    session_.study.fill(snapshot_);
    drawStudyPanels(snapshot_, picture, {}, canvas_);
    compareKeptCanvas(retrace, picture);
    comparePositionDisplay(retrace);
    // The last frame before a phase start, and the first after it.
    bool inspect = std::find(kept_.begin(), kept_.end(), retrace) != kept_.end();
    for (int64_t start : phaseRetraces_)
      inspect = inspect || start == retrace || (previous_ <= start && start < retrace);
    const std::pair<int, int> position{snapshot_.order, snapshot_.row};
    const bool newPosition = snapshot_.songKnown &&
                             std::find(positions_.begin(), positions_.end(), position) != positions_.end() &&
                             !atPosition.contains(position);
    previous_ = retrace;
    if (!inspect && !newPosition) return;
    Inspected seen{"",
                   textAt(canvas_, kShowColumn, kShowNoteLine, kStudyColumns - kShowColumn),
                   snapshot_.rowsLeft,
                   canvas_,
                   {picture.dac.begin(), picture.dac.end()},
                   snapshot_.order,
                   snapshot_.row,
                   {keptCanvas_.changed().begin(), keptCanvas_.changed().end()}};
    for (int line = kShowFirstPhaseLine; line < kShowFirstPhaseLine + 17; ++line)
      if (highlighted(canvas_, kShowColumn, line))
        seen.phase = textAt(canvas_, kShowColumn, line, kStudyColumns - kShowColumn);
    if (newPosition) atPosition[position] = seen;
    if (inspect) atRetrace[retrace] = std::move(seen);
  }
  void audio(const int16_t*, size_t, int) override {}

  std::map<int64_t, Inspected> atRetrace;
  std::map<std::pair<int, int>, Inspected> atPosition;
  // The position display's order:row beside the song panel's, at every
  // retrace the song is known.
  int positionsCompared = 0;
  std::vector<std::string> positionsDiffering;
  // The kept canvas against the one drawn afresh, at every retrace.
  int keptCompared = 0;
  std::vector<int64_t> keptDiffering;
  int songDrawnAgain = 0;  // retraces at which the kept canvas drew its song part again

 private:
  void compareKeptCanvas(int64_t retrace, const Frame& picture) {
    keptCanvas_.update(snapshot_, picture, {});
    ++keptCompared;
    if (keptCanvas_.canvas().pixels != canvas_.pixels) keptDiffering.push_back(retrace);
    const CanvasArea song = studyPartAreas(StudyPart::Song)[0];
    songDrawnAgain +=
        std::find(keptCanvas_.changed().begin(), keptCanvas_.changed().end(), song) != keptCanvas_.changed().end();
  }
  void comparePositionDisplay(int64_t retrace) {
    if (!snapshot_.songKnown) return;
    const std::vector<std::string> lines =
        positionNow(session_.pc.host(), session_.music, noMarks_, std::nullopt).lines;
    char panel[32];
    std::snprintf(panel, sizeof panel, "order %d:%02d ", snapshot_.order, snapshot_.row);
    ++positionsCompared;
    if (lines.empty() || lines[0].rfind(panel, 0) != 0)
      positionsDiffering.push_back(std::to_string(retrace) + ": display '" + (lines.empty() ? "" : lines[0]) +
                                   "', panel '" + panel + "'");
  }

  AssembledShow& session_;
  const std::vector<PhaseMark> noMarks_;
  std::vector<int64_t> phaseRetraces_;
  std::vector<std::pair<int, int>> positions_;
  std::vector<int64_t> kept_;
  StudySnapshot snapshot_;
  RgbFrame canvas_;
  StudyCanvas keptCanvas_;
  int64_t previous_ = -1;
};

struct StudiedShow {
  GoldenRun digests;
  std::map<int64_t, Inspected> atRetrace;
  std::map<std::pair<int, int>, Inspected> atPosition;
  int positionsCompared = 0;
  std::vector<std::string> positionsDiffering;
  int keptCompared = 0;
  std::vector<int64_t> keptDiffering;
  int songDrawnAgain = 0;
};

StudiedShow studyShow(const GoldenRun& golden, std::vector<std::pair<int, int>> positions, std::vector<int64_t> kept) {
  HeadlessHost host;
  AssembledShow session(host, DataFiles(VANTREL_DATA_DIR), false);
  GoldenRecorder recorder(host, session.music);
  std::vector<int64_t> starts;
  for (const PhaseStart& p : golden.phases) starts.push_back(p.retrace);
  StudySink study(session, starts, std::move(positions), std::move(kept));
  host.addSink(&recorder);
  host.addSink(&study);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play(&recorder);
  } catch (const ProgramEnd&) {
  }
  return {std::move(recorder.run),
          std::move(study.atRetrace),
          std::move(study.atPosition),
          study.positionsCompared,
          std::move(study.positionsDiffering),
          study.keptCompared,
          std::move(study.keptDiffering),
          study.songDrawnAgain};
}

GoldenRun goldenRun() {
  GoldenRun golden;
  std::istringstream in(gunzipFile(kGoldenFile));
  EXPECT_TRUE(parseGolden(in, golden));
  return golden;
}

std::string phaseName(const PhaseStart& p) { return std::to_string(p.scene) + "." + std::to_string(p.phase); }

// One show serves all the checks on the default show: it takes a while.
class StudyShowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    golden_ = new GoldenRun(goldenRun());
    // Scene 2's palette turn: retraces into the first picture phase.
    for (const PhaseStart& p : golden_->phases)
      if (p.scene == 2 && p.phase == 5) paletteRetraces_ = {p.retrace + 20, p.retrace + 21, p.retrace + 60};
    show_ = new StudiedShow(studyShow(*golden_, {std::begin(kSongPlaces), std::end(kSongPlaces)}, paletteRetraces_));
  }
  static void TearDownTestSuite() {
    delete show_;
    delete golden_;
  }
  static constexpr std::pair<int, int> kSongPlaces[] = {{0, 0}, {5, 31}, {12, 40}, {61, 63}};
  static GoldenRun* golden_;
  static StudiedShow* show_;
  static std::vector<int64_t> paletteRetraces_;
};
GoldenRun* StudyShowTest::golden_ = nullptr;
StudiedShow* StudyShowTest::show_ = nullptr;
std::vector<int64_t> StudyShowTest::paletteRetraces_;

TEST_F(StudyShowTest, EveryRetraceShowsWhatTheGoldenRunShowed) {
  const GoldenRun& run = show_->digests;
  ASSERT_EQ(run.retraces.size(), golden_->retraces.size());
  for (size_t k = 0; k < run.retraces.size(); ++k)
    ASSERT_TRUE(run.retraces[k].sameShow(golden_->retraces[k])) << "retrace " << k << " differs with the panels drawn";
  EXPECT_TRUE(run.phases == golden_->phases);
}

// One screen, one song position: the position display reads the song at
// the moment the song panel does, at every retrace of the show.
TEST_F(StudyShowTest, ThePositionDisplayReadsTheSongPanelsMoment) {
  EXPECT_GT(show_->positionsCompared, 20000);
  EXPECT_TRUE(show_->positionsDiffering.empty())
      << show_->positionsDiffering.size() << " retraces, the first " << show_->positionsDiffering.front();
}

// The window's canvas, drawn again only where its inputs changed, is the
// fresh one at every retrace of the show; the song's rows, which change
// once a row, are not drawn at most of them.
TEST_F(StudyShowTest, TheKeptCanvasIsTheFreshOneAtEveryRetrace) {
  EXPECT_GT(show_->keptCompared, 20000);
  EXPECT_TRUE(show_->keptDiffering.empty())
      << show_->keptDiffering.size() << " retraces differ, the first " << show_->keptDiffering.front();
  EXPECT_LT(show_->songDrawnAgain, show_->keptCompared / 4) << "of " << show_->keptCompared;
  RecordProperty("song part drawn again",
                 std::to_string(show_->songDrawnAgain) + " of " + std::to_string(show_->keptCompared) + " retraces");
}

// At a row change, a phase change and a palette turn, the kept canvas
// drew the part that shows it again (and, as every retrace, equals the
// fresh one there).
TEST_F(StudyShowTest, TheKeptCanvasDrawsAgainThePartThatChanged) {
  const auto phaseStart = [&](int scene, int phase) {
    for (const PhaseStart& p : golden_->phases)
      if (p.scene == scene && p.phase == phase) return show_->atRetrace.upper_bound(p.retrace);
    return show_->atRetrace.end();
  };
  const auto atPlace = show_->atPosition.find({5, 31});
  const auto turned = show_->atRetrace.find(paletteRetraces_[1]);
  const struct {
    const char* name;
    std::map<int64_t, Inspected>::const_iterator seen;
    StudyPart part;
  } cases[] = {
      {"the first retrace of phase 3.2", phaseStart(3, 2), StudyPart::Phases},
      {"the first retrace of phase 4.1", phaseStart(4, 1), StudyPart::Phases},
      {"scene 2's palette turn", turned, StudyPart::Swatches},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.seen, show_->atRetrace.end());
    const std::vector<CanvasArea>& drawn = c.seen->second.drawnAgain;
    for (const CanvasArea& area : studyPartAreas(c.part))
      EXPECT_NE(std::find(drawn.begin(), drawn.end(), area), drawn.end()) << "retrace " << c.seen->first;
  }
  ASSERT_NE(atPlace, show_->atPosition.end());
  const std::vector<CanvasArea>& drawn = atPlace->second.drawnAgain;
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), studyPartAreas(StudyPart::Song)[0]), drawn.end())
      << "the row change to order 5 row 31";
}

TEST_F(StudyShowTest, SongRowsEqualTheTestsOwnReadingOfTheModule) {
  const std::optional<GdmReading> reading =
      readGdmPatterns(fileBytes(std::filesystem::path(VANTREL_DATA_DIR) / "Vantrel.003"));
  ASSERT_TRUE(reading);
  for (const auto& place : kSongPlaces) {
    const auto seen = show_->atPosition.find(place);
    ASSERT_NE(seen, show_->atPosition.end()) << "never heard order " << place.first << " row " << place.second;
    expectRowsAsRead(seen->second.canvas, *reading, place.first, place.second);
  }
}

// The phases that end at a row, as the scenes' tables give them; every
// other phase of a table lasts to the end of its order.
const std::map<std::string, std::string> kEndsAtRow = {{"1.4", "until order 2 row 48"},
                                                       {"1.7", "until order 3 row 32"},
                                                       {"1.9", "until order 4 row 48"},
                                                       {"2.1", "until order 5 row 31"},
                                                       {"2.3", "until order 6 row 31"}};

TEST_F(StudyShowTest, AtEachPhaseStartTheShowPanelNamesThePhaseAndItsEnd) {
  const std::vector<PhaseStart>& phases = golden_->phases;
  for (size_t i = 0; i < phases.size(); ++i) {
    const PhaseStart& p = phases[i];
    // Phases that begin at the same retrace as the next one show no frame
    // of their own headless (the waiting passes and scene 1's last step).
    if (i + 1 < phases.size() && phases[i + 1].retrace == p.retrace) continue;
    const auto first = show_->atRetrace.upper_bound(p.retrace);
    ASSERT_NE(first, show_->atRetrace.end()) << phaseName(p);
    const std::string& line = first->second.phase;
    EXPECT_EQ(line.substr(0, line.find(' ')), phaseName(p)) << "retrace " << first->first << ": " << line;
    if (p.scene == 1 && (p.phase == 1 || p.phase == 5)) continue;  // plain code: no end to name
    const auto row = kEndsAtRow.find(phaseName(p));
    const std::string ends = row != kEndsAtRow.end() ? row->second : "to the end of order " + std::to_string(p.order);
    EXPECT_NE(line.find(ends), std::string::npos) << phaseName(p) << ": " << line;
  }
}

TEST_F(StudyShowTest, TheRowsLeftReachNoneOnAPhasesLastFrame) {
  const std::vector<PhaseStart>& phases = golden_->phases;
  for (size_t i = 1; i < phases.size(); ++i) {
    const PhaseStart& ending = phases[i - 1];
    // Those that end on a frame of their own: the phases of the tables
    // that wait for the retrace (scene 1's waiting passes present nothing
    // headless, its fades and scene 1.11 have no end test).
    const bool waitsForRetraces = ending.scene > 1 || (ending.phase >= 8 && ending.phase <= 10);
    if (!waitsForRetraces) continue;
    const auto last = show_->atRetrace.find(phases[i].retrace);
    ASSERT_NE(last, show_->atRetrace.end()) << "no frame at the start of " << phaseName(phases[i]);
    const Inspected& seen = last->second;
    EXPECT_EQ(seen.phase.substr(0, seen.phase.find(' ')), phaseName(ending)) << "retrace " << last->first;
    EXPECT_EQ(seen.rowsLeft, 0) << phaseName(ending) << " at its last frame, retrace " << last->first << " (order "
                                << seen.order << " row " << seen.row << "): " << seen.note;
    EXPECT_NE(seen.note.find(" 0 rows left"), std::string::npos) << seen.note;
  }
}

TEST_F(StudyShowTest, PaletteSwatchesAreTheFramesDac) {
  ASSERT_EQ(paletteRetraces_.size(), 3u);
  std::vector<std::vector<DacEntry>> dacs;
  for (int64_t retrace : paletteRetraces_) {
    const auto seen = show_->atRetrace.find(retrace);
    ASSERT_NE(seen, show_->atRetrace.end()) << "retrace " << retrace;
    const Inspected& frame = seen->second;
    const DacColours colours = dacColours(frame.dac);
    for (int entry = 0; entry < 256; ++entry) {
      const SwatchArea a = swatchArea(entry);
      ASSERT_EQ(swatchAt({a.x + a.side / 2, a.y + a.side / 2}), entry);
      for (int y = a.y; y < a.y + a.side; ++y)
        for (int x = a.x; x < a.x + a.side; ++x)
          ASSERT_EQ(frame.canvas.pixels[static_cast<size_t>(y * frame.canvas.width + x)],
                    colours[static_cast<size_t>(entry)])
              << "retrace " << retrace << " entry " << entry << " at (" << x << ", " << y << ")";
    }
    dacs.push_back(frame.dac);
  }
  // The palette turns between them, so the swatches followed it.
  EXPECT_NE(dacs[0], dacs[1]);
  EXPECT_NE(dacs[1], dacs[2]);
}

TEST(StudyPanels, NameTheEntryAndThePixelUnderThePointer) {
  std::vector<uint8_t> indices(kGraphicsBytes, 0);
  indices[57 * kGraphicsWidth + 301] = 200;
  std::vector<DacEntry> dac(256, DacEntry{0, 0, 0});
  dac[200] = {63, 21, 7};
  dac[37] = {1, 2, 3};
  const Frame picture = graphicsFrame(indices, dac);
  const SwatchArea swatch = swatchArea(37);
  StudyPointer pointer{CanvasPoint{swatch.x + 2, swatch.y + swatch.side - 1}, CanvasPoint{301, 57}};
  RgbFrame canvas;
  drawStudyPanels(StudySnapshot{}, picture, pointer, canvas);
  std::string lines;
  for (int line = kShowNoteLine; line < kStudyLines; ++line)
    lines += textAt(canvas, kShowColumn, line, kStudyColumns - kShowColumn) + "\n";
  EXPECT_NE(lines.find("entry  37:  1  2  3"), std::string::npos) << lines;
  EXPECT_NE(lines.find("pixel (301, 57): entry 200: 63 21  7"), std::string::npos) << lines;
  // Off the swatches the pointer names no entry.
  EXPECT_EQ(swatchAt({swatchArea(0).x - 2, swatchArea(0).y}), std::nullopt);
  EXPECT_EQ(swatchAt({swatchArea(255).x + swatch.side + 1, swatchArea(255).y}), std::nullopt);
}

}  // namespace
}  // namespace vantrel::testing
