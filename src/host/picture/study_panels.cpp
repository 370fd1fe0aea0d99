// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/study_panels.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/picture/font.h"

namespace vantrel {
namespace {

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

class Canvas {
 public:
  Canvas(RgbFrame& frame, PanelPixels pixels) : frame_(frame), font_(consoleFont()), pixels_(pixels) {}

  // Text and fills are clipped to the canvas: what would fall off it is
  // left out, a character whole.
  void text(int column, int line, std::string_view text, uint32_t ink = kInk, uint32_t paper = kPaper) {
    if (column < 0 || line < 0 || line >= kStudyLines) return;
    ink = inOrder(ink);
    paper = inOrder(paper);
    const int columns = std::min<int>(static_cast<int>(text.size()), kStudyColumns - column);
    for (int dotRow = 0; dotRow < 16; ++dotRow) {
      uint32_t* out = frame_.pixels.data() + static_cast<size_t>(line * 16 + dotRow) * kStudyCanvasWidth + column * 8;
      for (int i = 0; i < columns; ++i) {
        const uint8_t bits = font_[static_cast<uint8_t>(text[static_cast<size_t>(i)])][static_cast<size_t>(dotRow)];
        for (int dot = 0; dot < 8; ++dot) *out++ = bits & (0x80 >> dot) ? ink : paper;
      }
    }
  }
  void fill(int x, int y, int w, int h, uint32_t colour) {
    colour = inOrder(colour);
    const int x0 = std::max(x, 0), x1 = std::min(x + w, kStudyCanvasWidth);
    for (int row = std::max(y, 0); row < std::min(y + h, kStudyCanvasHeight) && x0 < x1; ++row)
      std::fill_n(frame_.pixels.begin() + static_cast<ptrdiff_t>(row) * kStudyCanvasWidth + x0, x1 - x0, colour);
  }

 private:
  uint32_t inOrder(uint32_t argb) const { return pixels_ == PanelPixels::Argb ? argb : canvasBytesOf(argb); }

  RgbFrame& frame_;
  const Font& font_;
  PanelPixels pixels_;
};

std::string printed(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

void drawOrderList(Canvas& canvas, const StudySnapshot& s, int line) {
  canvas.text(0, line, "orders");
  constexpr int kFirstColumn = 7, kEntryColumns = 4;
  constexpr int kShown = (kSongColumns - kFirstColumn) / kEntryColumns;
  const int count = static_cast<int>(s.orderPatterns.size());
  const int first = std::clamp(s.order - kShown / 2, 0, std::max(0, count - kShown));
  for (int i = 0; i < kShown && first + i < count; ++i) {
    const int order = first + i;
    const bool current = order == s.order;
    canvas.text(kFirstColumn + i * kEntryColumns, line, printed("%3d", s.orderPatterns[static_cast<size_t>(order)]),
                current ? kHighlightInk : kInk, current ? kHighlightPaper : kPaper);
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
  const int blocks = std::min(2, (s.channels + kChannelsPerBlock - 1) / kChannelsPerBlock);
  for (int block = 0; block < blocks; ++block) {
    const int top = kSongFirstRowLine - 1 + block * (2 * kStudyRowsAround + 2);
    const int firstChannel = block * kChannelsPerBlock;
    const int channels = std::min(kChannelsPerBlock, s.channels - firstChannel);
    // The block's heading is its channels' level meters.
    for (int c = 0; c < channels; ++c) {
      const int channel = firstChannel + c;
      const int level = channel < static_cast<int>(s.levels.size()) ? s.levels[static_cast<size_t>(channel)] : 0;
      const int lit = (level * kMeterColumns + 63) / 64;
      const int column = 3 + c * (kCellColumns + 1);
      canvas.text(column, top, printed("%2d", channel + 1), kTitle);
      canvas.text(column + 3, top, std::string(static_cast<size_t>(lit), kMeterLit), kMeterInk);
      canvas.text(column + 3 + lit, top, std::string(static_cast<size_t>(kMeterColumns - lit), kMeterUnlit));
    }
    for (size_t i = 0; i < s.rows.size(); ++i) {
      const StudySnapshot::PatternRow& row = s.rows[i];
      if (row.cells.empty()) continue;
      const bool heard = row.row == s.row;
      const uint32_t ink = heard ? kHighlightInk : kInk, paper = heard ? kHighlightPaper : kPaper;
      std::string text = printed("%02d", row.row);
      for (int c = 0; c < channels; ++c) text += " " + row.cells[static_cast<size_t>(firstChannel + c)];
      canvas.text(0, top + 1 + static_cast<int>(i), text, ink, paper);
    }
  }
}

void drawShow(Canvas& canvas, const StudySnapshot& s) {
  canvas.text(kShowColumn, 0, s.scene > 0 ? printed("show  scene %d", s.scene) : "show: before the first scene",
              kTitle);
  for (size_t i = 0; i < s.phases.size() && i < 17; ++i) {
    const StudySnapshot::PhaseLine& p = s.phases[i];
    const bool current = static_cast<int>(i) == s.currentPhase;
    canvas.text(kShowColumn, kShowFirstPhaseLine + static_cast<int>(i),
                padded(padded(p.number, 5) + " " + padded(p.draws, 24) + " " + p.ends, kShowWidth),
                current ? kHighlightInk : kInk, current ? kHighlightPaper : kPaper);
  }
  canvas.text(kShowColumn, kShowNoteLine, s.phaseNote, kTitle);
  for (size_t i = 0; i < s.terms.size() && i < 4; ++i)
    canvas.text(kShowColumn, kShowNoteLine + 1 + static_cast<int>(i), s.terms[i]);
}

void drawPalette(Canvas& canvas, const Frame& picture, const StudyPointer& pointer) {
  canvas.text(kShowColumn, kPaletteTitleLine, "palette", kTitle);
  const DacColours colours = dacColours(picture.dac);
  for (int entry = 0; entry < 256; ++entry) {
    const SwatchArea a = swatchArea(entry);
    canvas.fill(a.x, a.y, a.side, a.side, colours[static_cast<size_t>(entry)]);
  }
  const auto entryText = [&](int entry) {
    const DacEntry& e = picture.dac[static_cast<size_t>(entry)];
    return printed("entry %3d: %2d %2d %2d", entry, e[0], e[1], e[2]);
  };
  if (pointer.onCanvas)
    if (const std::optional<int> entry = swatchAt(*pointer.onCanvas))
      canvas.text(kShowColumn, kPaletteNoteLine, entryText(*entry));
  if (pointer.onPicture && picture.mode == FrameMode::Graphics) {
    const CanvasPoint p = *pointer.onPicture;
    const int index = picture.indices[static_cast<size_t>(p.y * kGraphicsWidth + p.x)];
    canvas.text(kShowColumn, kPointerNoteLine, printed("pixel (%d, %d): ", p.x, p.y) + entryText(index));
  }
}

}  // namespace

SwatchArea swatchArea(int entry) {
  return {kShowColumn * 8 + entry % 16 * kSwatchSide, kSwatchTopLine * 16 + entry / 16 * kSwatchSide, kSwatchSide - 1};
}

std::optional<int> swatchAt(CanvasPoint point) {
  const int x = point.x - kShowColumn * 8, y = point.y - kSwatchTopLine * 16;
  if (x < 0 || y < 0 || x >= 16 * kSwatchSide || y >= 16 * kSwatchSide) return std::nullopt;
  return y / kSwatchSide * 16 + x / kSwatchSide;
}

void drawStudyPanels(const StudySnapshot& snapshot, const Frame& picture, const StudyPointer& pointer, RgbFrame& canvas,
                     PanelPixels pixels) {
  canvas.resize(kStudyCanvasWidth, kStudyCanvasHeight);
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), kPaper);
  Canvas c(canvas, pixels);
  drawSong(c, snapshot);
  drawShow(c, snapshot);
  drawPalette(c, picture, pointer);
}

}  // namespace vantrel
