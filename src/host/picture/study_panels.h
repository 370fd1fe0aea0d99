// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The study view's three panels, drawn in the console font into a canvas
// of their own that a host puts beside the picture: the song (the pattern
// around the heard row, the order list, a level meter per channel), the
// show (the scene's phase list, the phase that made the picture, its
// terms) and the palette (the 256 DAC entries as 16x16 swatches). Nothing
// here touches the picture, so dumps and recordings never hold a panel.
#include <optional>
#include <span>

#include "host/frame.h"
#include "host/picture/rgb_frame.h"
#include "host/study_snapshot.h"

namespace vantrel {

inline constexpr int kStudyColumns = 146;
inline constexpr int kStudyLines = 40;
inline constexpr int kStudyCanvasWidth = kStudyColumns * 8;  // 1168
inline constexpr int kStudyCanvasHeight = kStudyLines * 16;  // 640

struct CanvasPoint {
  int x = 0, y = 0;
  bool operator==(const CanvasPoint&) const = default;
};

// Where the pointer is, as far as the panels name what lies under it.
struct StudyPointer {
  std::optional<CanvasPoint> onCanvas;   // in canvas pixels
  std::optional<CanvasPoint> onPicture;  // in the picture's 320x200 pixels
  bool operator==(const StudyPointer&) const = default;
};

// How the canvas's words hold a colour: 0xFFRRGGBB as RgbFrame has it, or
// a web page canvas's R, G, B, A bytes (0xFFBBGGRR on a little-endian
// machine), which saves the page a pass over every pixel.
enum class PanelPixels : uint8_t { Argb, CanvasBytes };

// Draws all three panels for `picture` (its DAC fills the swatches) into
// `canvas`, which is made kStudyCanvasWidth x kStudyCanvasHeight.
void drawStudyPanels(const StudySnapshot& snapshot, const Frame& picture, const StudyPointer& pointer, RgbFrame& canvas,
                     PanelPixels pixels = PanelPixels::Argb);

// The parts of the canvas that are drawn again alone, each over areas of
// its own (the first four tile the canvas): a host that keeps its canvas
// draws again only the parts whose inputs changed.
enum class StudyPart : uint8_t {
  Song,        // the song panel whole, its level meters too
  SongLevels,  // the level meters alone, over a song panel drawn for the same channels
  Phases,      // the show's heading and its phase list
  PhaseNote,   // the phase's note and the frame's terms
  Palette,     // the swatches and the notes under them
  Swatches,    // the swatches alone, over a palette drawn for the same pointer
};
struct CanvasArea {
  int x = 0, y = 0, w = 0, h = 0;  // in canvas pixels
  bool operator==(const CanvasArea&) const = default;
};
// The areas a part draws over: one, or for SongLevels a line per block
// of channels.
std::span<const CanvasArea> studyPartAreas(StudyPart part);
// Draws a part afresh over its areas of a canvas drawStudyPanels made
// (in the same pixel order); the rest of the canvas stays as it is.
void drawStudyPart(StudyPart part, const StudySnapshot& snapshot, const Frame& picture, const StudyPointer& pointer,
                   RgbFrame& canvas, PanelPixels pixels = PanelPixels::Argb);

// A DAC entry's swatch on the canvas, and the entry under a canvas point.
struct SwatchArea {
  int x = 0, y = 0, side = 0;
};
SwatchArea swatchArea(int entry);
std::optional<int> swatchAt(CanvasPoint point);

// The canvas's text line and column of a panel's first character, for
// tests that read a panel back: the song's heard row, the show's phase
// list and note.
inline constexpr int kSongFirstRowLine = 3;  // of the first block of channels
inline constexpr int kChannelsPerBlock = 6;
inline constexpr int kShowColumn = 89;
inline constexpr int kShowFirstPhaseLine = 1;
inline constexpr int kShowNoteLine = 18;

}  // namespace vantrel
