// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/study_panels.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/picture/font.h"

namespace vantrel {
namespace {

// Draws the study view as console-font text and colour swatches on a fixed canvas, from a snapshot
// and a frame. The canvas is divided into parts, each with its own areas in whole characters.
// Drawing a part clears its areas and runs the panel code clipped to them, so a part can be
// redrawn alone without touching its neighbours. A full drawing sizes the canvas first and then
// draws the parts that cover it. The swatch geometry also works backwards, from a canvas point to
// a palette entry.
constexpr uint32_t kPaper = 0xFF000000u;
constexpr uint32_t kInk = 0xFFAAAAAAu;
constexpr uint32_t kTitle = 0xFFFFFFFFu;
constexpr uint32_t kHighlightInk = 0xFF000000u;
constexpr uint32_t kHighlightPaper = 0xFFFFFF55u;
constexpr uint32_t kMeterInk = 0xFF55FF55u;

constexpr int kSwatchSide = 14;  // 13 dots and a dot of gap
constexpr int kPaletteTitleLine = 23;
constexpr int kSwatchTopLine = 24;
constexpr int kPaletteNoteLine = 38;
constexpr int kPointerNoteLine = 39;
constexpr int kCellColumns = 13;
constexpr int kSongColumns = 2 + kChannelsPerBlock * (kCellColumns + 1);  // a row number, then the cells
constexpr int kShowWidth = kStudyColumns - kShowColumn;
static_assert(kSongColumns < kShowColumn, "the song panel ends left of the show panel");

constexpr char kMeterLit = static_cast<char>(0xDB);    // a full block
constexpr char kMeterUnlit = static_cast<char>(0xFA);  // a middle dot
constexpr int kMeterColumns = 10;

// Draws within an area of the canvas, whole characters of the console font
// on its text grid: what would fall outside the area is left out, a
// character whole.
class Canvas {
 public:
  // Keeps a reference to the frame, whose pixels must already have the canvas size: rows are
  // addressed with a stride of kStudyCanvasWidth, not the frame's own width.
  Canvas(RgbFrame& frame, const CanvasArea& area, PanelPixels pixels)
      : frame_(frame), area_(area), font_(consoleFont()), pixels_(pixels) {}

  void text(int column, int line, std::string_view text, uint32_t ink = kInk, uint32_t paper = kPaper) {
    if (line < area_.y / 16 || line >= (area_.y + area_.h) / 16) return;
    const int first = std::max(column, area_.x / 8);
    // The sum is made in 64 bits and limited to the area's right edge before it is narrowed to
    // int. Ten characters at column 5 in an area that ends at column 12 give first 5 and end 12,
    // so seven are drawn.
    const int end = std::min<int64_t>(int64_t{column} + static_cast<int64_t>(text.size()), (area_.x + area_.w) / 8);
    ink = inOrder(ink);
    paper = inOrder(paper);
    for (int dotRow = 0; dotRow < 16; ++dotRow) {
      uint32_t* out = frame_.pixels.data() + static_cast<size_t>(line * 16 + dotRow) * kStudyCanvasWidth + first * 8;
      for (int c = first; c < end; ++c) {
        // The cast to uint8_t comes before the lookup because char may be signed: the meter
        // characters 0xDB and 0xFA would otherwise be negative indices.
        const uint8_t bits =
            font_[static_cast<uint8_t>(text[static_cast<size_t>(c - column)])][static_cast<size_t>(dotRow)];
        for (int dot = 0; dot < 8; ++dot) *out++ = bits & (0x80 >> dot) ? ink : paper;
      }
    }
  }
  // Clips the rectangle to the area dot by dot, unlike text; if no column is left, x0 < x1 stops
  // the loop before its first row.
  void fill(int x, int y, int w, int h, uint32_t colour) {
    colour = inOrder(colour);
    const int x0 = std::max(x, area_.x), x1 = std::min(x + w, area_.x + area_.w);
    for (int row = std::max(y, area_.y); row < std::min(y + h, area_.y + area_.h) && x0 < x1; ++row)
      std::fill_n(frame_.pixels.begin() + static_cast<ptrdiff_t>(row) * kStudyCanvasWidth + x0, x1 - x0, colour);
  }
  void clear() { fill(area_.x, area_.y, area_.w, area_.h, kPaper); }

 private:
  // Colours are written as 0xAARRGGBB throughout and converted only here, on the way to the
  // pixels. For the other order red and blue change places: 0xFFFFFF55 becomes 0xFF55FFFF.
  uint32_t inOrder(uint32_t argb) const { return pixels_ == PanelPixels::Argb ? argb : canvasBytesOf(argb); }

  RgbFrame& frame_;
  CanvasArea area_;
  const Font& font_;
  PanelPixels pixels_;
};

// Results longer than 159 characters are cut to fit the buffer. The values go through C varargs,
// so they must match the format and cannot be std::string objects.
std::string printed(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Also cuts text longer than width, which keeps the columns after it aligned.
std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

void drawOrderList(Canvas& canvas, const StudySnapshot& s, int line) {
  canvas.text(0, line, "orders");
  constexpr int kFirstColumn = 7, kEntryColumns = 4;
  constexpr int kShown = (kSongColumns - kFirstColumn) / kEntryColumns;
  const int count = static_cast<int>(s.orderPatterns.size());
  // Keeps the current order in the middle of the window except near the ends of the list. Were
  // kShown 20, order 30 of 50 would start the window at 20, and order 45 at 30, the last full
  // window. The inner max keeps the clamp's bounds in order when the list is shorter than the
  // window.
  const int first = std::clamp(s.order - kShown / 2, 0, std::max(0, count - kShown));
  for (int i = 0; i < kShown && first + i < count; ++i) {
    const int order = first + i;
    const bool current = order == s.order;
    canvas.text(kFirstColumn + i * kEntryColumns, line, printed("%3d", s.orderPatterns[static_cast<size_t>(order)]),
                current ? kHighlightInk : kInk, current ? kHighlightPaper : kPaper);
  }
}

// Rounds up, so one channel beyond a full block opens the second; channels beyond two blocks are
// not drawn. An unknown song has no blocks, which leaves the level areas blank.
int songBlocks(const StudySnapshot& s) {
  return s.songKnown ? std::min(2, (s.channels + kChannelsPerBlock - 1) / kChannelsPerBlock) : 0;
}
// A block takes its heading line and 2 * kStudyRowsAround + 1 lines of pattern rows, and the next
// heading follows directly.
constexpr int blockTopLine(int block) { return kSongFirstRowLine - 1 + block * (2 * kStudyRowsAround + 2); }
int blockChannels(const StudySnapshot& s, int block) {
  return std::min(kChannelsPerBlock, s.channels - block * kChannelsPerBlock);
}

// A block's heading is its channels' level meters.
void drawLevels(Canvas& canvas, const StudySnapshot& s, int block) {
  const int top = blockTopLine(block);
  for (int c = 0; c < blockChannels(s, block); ++c) {
    const int channel = block * kChannelsPerBlock + c;
    const int level = channel < static_cast<int>(s.levels.size()) ? s.levels[static_cast<size_t>(channel)] : 0;
    // Rounds up, so the quietest sound still lights one column: level 1 gives 1, 32 gives 5 and 64
    // gives 10. Levels must stay within 0 to 64, or one of the string lengths below would go
    // negative.
    const int lit = (level * kMeterColumns + 63) / 64;
    // Starts after the two-digit row number and a space, in step with the cells drawSong writes
    // below. Number, space and meter take 2 + 1 + 10 columns, exactly kCellColumns.
    const int column = 3 + c * (kCellColumns + 1);
    canvas.text(column, top, printed("%2d", channel + 1), kTitle);
    canvas.text(column + 3, top, std::string(static_cast<size_t>(lit), kMeterLit), kMeterInk);
    canvas.text(column + 3 + lit, top, std::string(static_cast<size_t>(kMeterColumns - lit), kMeterUnlit));
  }
}

void drawSong(Canvas& canvas, const StudySnapshot& s) {
  if (!s.songKnown) {
    canvas.text(0, 0, "song: not playing", kTitle);
    return;
  }
  canvas.text(0, 0,
              printed("song  order %d of %zu  pattern %d  row %d", s.order, s.orderPatterns.size(), s.pattern, s.row),
              kTitle);
  drawOrderList(canvas, s, 1);
  for (int block = 0; block < songBlocks(s); ++block) {
    drawLevels(canvas, s, block);
    const int top = blockTopLine(block);
    const int firstChannel = block * kChannelsPerBlock;
    const int channels = blockChannels(s, block);
    for (size_t i = 0; i < s.rows.size(); ++i) {
      const StudySnapshot::PatternRow& row = s.rows[i];
      // A row without cells leaves its line blank but still takes it up, so the other rows keep
      // their places. A row with cells must have one for each channel drawn.
      if (row.cells.empty()) continue;
      const bool heard = row.row == s.row;
      const uint32_t ink = heard ? kHighlightInk : kInk, paper = heard ? kHighlightPaper : kPaper;
      std::string text = printed("%02d", row.row);
      for (int c = 0; c < channels; ++c) text += " " + row.cells[static_cast<size_t>(firstChannel + c)];
      canvas.text(0, top + 1 + static_cast<int>(i), text, ink, paper);
    }
  }
}

void drawPhases(Canvas& canvas, const StudySnapshot& s) {
  canvas.text(kShowColumn, 0, s.scene > 0 ? printed("show  scene %d", s.scene) : "show: before the first scene",
              kTitle);
  for (size_t i = 0; i < s.phases.size() && i < 17; ++i) {
    const StudySnapshot::PhaseLine& p = s.phases[i];
    const bool current = static_cast<int>(i) == s.currentPhase;
    canvas.text(kShowColumn, kShowFirstPhaseLine + static_cast<int>(i),
                padded(padded(p.number, 5) + " " + padded(p.draws, 24) + " " + p.ends, kShowWidth),
                current ? kHighlightInk : kInk, current ? kHighlightPaper : kPaper);
  }
}

void drawPhaseNote(Canvas& canvas, const StudySnapshot& s) {
  canvas.text(kShowColumn, kShowNoteLine, s.phaseNote, kTitle);
  for (size_t i = 0; i < s.terms.size() && i < 4; ++i)
    canvas.text(kShowColumn, kShowNoteLine + 1 + static_cast<int>(i), s.terms[i]);
}

void drawSwatches(Canvas& canvas, const Frame& picture) {
  const DacColours colours = dacColours(picture.dac);
  for (int entry = 0; entry < 256; ++entry) {
    const SwatchArea a = swatchArea(entry);
    canvas.fill(a.x, a.y, a.side, a.side, colours[static_cast<size_t>(entry)]);
  }
}

void drawPalette(Canvas& canvas, const Frame& picture, const StudyPointer& pointer) {
  canvas.text(kShowColumn, kPaletteTitleLine, "palette", kTitle);
  drawSwatches(canvas, picture);
  const auto entryText = [&](int entry) {
    const DacEntry& e = picture.dac[static_cast<size_t>(entry)];
    // Shows the DAC's own component values, not the expanded 8-bit ones the swatches are filled
    // with.
    return printed("entry %3d: %2d %2d %2d", entry, e[0], e[1], e[2]);
  };
  if (pointer.onCanvas)
    if (const std::optional<int> entry = swatchAt(*pointer.onCanvas))
      canvas.text(kShowColumn, kPaletteNoteLine, entryText(*entry));
  // Only graphics mode is looked up, because the point is turned into an offset into the
  // row-by-row colour indices. The point must lie within the picture.
  if (pointer.onPicture && picture.mode == FrameMode::Graphics) {
    const CanvasPoint p = *pointer.onPicture;
    const int index = picture.indices[static_cast<size_t>(p.y * kGraphicsWidth + p.x)];
    canvas.text(kShowColumn, kPointerNoteLine, printed("pixel (%d, %d): ", p.x, p.y) + entryText(index));
  }
}

// The song panel and the gap right of it; the show's and the palette's
// panels, in text lines.
constexpr CanvasArea lines(int left, int right, int first, int end) {
  // The right and end bounds are exclusive: lines(0, 10, 2, 4) gives x 0, y 32, width 80 and
  // height 32.
  return {left * 8, first * 16, (right - left) * 8, (end - first) * 16};
}
constexpr CanvasArea kSongArea[] = {lines(0, kShowColumn, 0, kStudyLines)};
// The position in this array is the block number, which drawStudyPart relies on when it draws the
// levels alone.
constexpr CanvasArea kLevelsAreas[] = {lines(0, kShowColumn, blockTopLine(0), blockTopLine(0) + 1),
                                       lines(0, kShowColumn, blockTopLine(1), blockTopLine(1) + 1)};
constexpr CanvasArea kPhasesArea[] = {lines(kShowColumn, kStudyColumns, 0, kShowNoteLine)};
constexpr CanvasArea kPhaseNoteArea[] = {lines(kShowColumn, kStudyColumns, kShowNoteLine, kPaletteTitleLine)};
constexpr CanvasArea kPaletteArea[] = {lines(kShowColumn, kStudyColumns, kPaletteTitleLine, kStudyLines)};
constexpr int kSwatchColumns = 16 * kSwatchSide / 8, kSwatchLines = 16 * kSwatchSide / 16;
static_assert(kSwatchColumns * 8 == 16 * kSwatchSide && kSwatchLines * 16 == 16 * kSwatchSide,
              "the swatches fill whole characters");
constexpr CanvasArea kSwatchesArea[] = {
    lines(kShowColumn, kShowColumn + kSwatchColumns, kSwatchTopLine, kSwatchTopLine + kSwatchLines)};
static_assert(kShowNoteLine + 5 == kPaletteTitleLine, "the note and four lines of terms fit above the palette");

}  // namespace

SwatchArea swatchArea(int entry) {
  // Entry 35 is column 3 of row 2, so it lies 42 dots right of and 28 below the first swatch. The
  // side is one dot short of the step, which leaves the gap in the paper colour.
  return {kShowColumn * 8 + entry % 16 * kSwatchSide, kSwatchTopLine * 16 + entry / 16 * kSwatchSide, kSwatchSide - 1};
}

std::optional<int> swatchAt(CanvasPoint point) {
  const int x = point.x - kShowColumn * 8, y = point.y - kSwatchTopLine * 16;
  // Negative offsets are refused before the division, which rounds towards zero and would put them
  // in the first row or column. The gap counts as part of the swatch to its left or above: offset
  // (45, 30) gives 2 * 16 + 3 = 35.
  if (x < 0 || y < 0 || x >= 16 * kSwatchSide || y >= 16 * kSwatchSide) return std::nullopt;
  return y / kSwatchSide * 16 + x / kSwatchSide;
}

std::span<const CanvasArea> studyPartAreas(StudyPart part) {
  switch (part) {
    case StudyPart::Song: return kSongArea;
    case StudyPart::SongLevels: return kLevelsAreas;
    case StudyPart::Phases: return kPhasesArea;
    case StudyPart::PhaseNote: return kPhaseNoteArea;
    case StudyPart::Palette: return kPaletteArea;
    case StudyPart::Swatches: return kSwatchesArea;
  }
  // A value without a case has no areas, so drawStudyPart draws nothing for it.
  return {};
}

// Does not size the canvas, so a full drawing or a matching resize must come first. The panel code
// runs once for each area, and clipping keeps what belongs to it.
void drawStudyPart(StudyPart part, const StudySnapshot& snapshot, const Frame& picture, const StudyPointer& pointer,
                   RgbFrame& canvas, PanelPixels pixels) {
  const std::span<const CanvasArea> areas = studyPartAreas(part);
  for (size_t i = 0; i < areas.size(); ++i) {
    Canvas c(canvas, areas[i], pixels);
    c.clear();
    switch (part) {
      case StudyPart::Song: drawSong(c, snapshot); break;
      case StudyPart::SongLevels:
        if (static_cast<int>(i) < songBlocks(snapshot)) drawLevels(c, snapshot, static_cast<int>(i));
        break;
      case StudyPart::Phases: drawPhases(c, snapshot); break;
      case StudyPart::PhaseNote: drawPhaseNote(c, snapshot); break;
      case StudyPart::Palette: drawPalette(c, picture, pointer); break;
      case StudyPart::Swatches: drawSwatches(c, picture); break;
    }
  }
}

void drawStudyPanels(const StudySnapshot& snapshot, const Frame& picture, const StudyPointer& pointer, RgbFrame& canvas,
                     PanelPixels pixels) {
  canvas.resize(kStudyCanvasWidth, kStudyCanvasHeight);
  // SongLevels and Swatches are left out because Song and Palette draw them too. Each part clears
  // its own area, so pixels that the resize kept from an earlier drawing do not show through.
  for (const StudyPart part : {StudyPart::Song, StudyPart::Phases, StudyPart::PhaseNote, StudyPart::Palette})
    drawStudyPart(part, snapshot, picture, pointer, canvas, pixels);
}

}  // namespace vantrel
