// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The study view's canvas as the window keeps it from one present to the
// next. Most of what the panels show changes far less often than the
// picture (the song's rows once a row, the phase list once a phase, the
// swatches when the DAC turns), so each part of the canvas is drawn again
// only when what it shows changed; the canvas is always what
// drawStudyPanels() would draw for the same inputs.
#include <optional>
#include <span>
#include <vector>

#include "host/frame.h"
#include "host/picture/rgb_frame.h"
#include "host/picture/study_panels.h"
#include "host/study_snapshot.h"

namespace vantrel {

class StudyCanvas {
 public:
  // Brings the canvas up to these inputs; changed() then lists the areas
  // drawn again (every part's, the first time).
  void update(const StudySnapshot& snapshot, const Frame& picture, const StudyPointer& pointer);
  const RgbFrame& canvas() const { return canvas_; }
  std::span<const CanvasArea> changed() const { return changed_; }

 private:
  // What the palette part shows of the picture and the pointer: the notes
  // under the swatches name what the pointer is on, with its DAC entry.
  struct PaletteInputs {
    std::vector<DacEntry> dac;
    std::optional<int> entryPointedAt;  // a swatch under the pointer
    std::optional<CanvasPoint> pixelPointedAt;
    int pixelIndex = 0;  // the colour index there
    bool notesShown() const { return entryPointedAt || pixelPointedAt; }
    bool samePointer(const PaletteInputs& o) const {
      return entryPointedAt == o.entryPointedAt && pixelPointedAt == o.pixelPointedAt && pixelIndex == o.pixelIndex;
    }
  };
  static PaletteInputs paletteInputs(const Frame& picture, const StudyPointer& pointer);
  void redraw(StudyPart part, const StudySnapshot& snapshot, const Frame& picture, const StudyPointer& pointer);

  RgbFrame canvas_;
  bool drawnOnce_ = false;
  StudySnapshot drawnFrom_;  // the snapshot each part was last drawn from
  PaletteInputs palette_;
  std::vector<CanvasArea> changed_;
};

}  // namespace vantrel
