// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/study_canvas.h"

#include <algorithm>

namespace vantrel {
namespace {

// Keeps the study panels drawn in a canvas between calls and draws a part again only when its
// inputs changed. update() compares the new snapshot and palette inputs with the ones it kept, and
// redraw() draws one part and appends its areas to changed_. The compare functions decide what
// gets noticed: a snapshot field that a part starts to draw has to be added to the matching one,
// or the canvas goes stale.
bool sameRows(const std::vector<StudySnapshot::PatternRow>& a, const std::vector<StudySnapshot::PatternRow>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& x, const auto& y) { return x.row == y.row && x.cells == y.cells; });
}

// Everything the song part draws but the level meters.
bool sameSong(const StudySnapshot& a, const StudySnapshot& b) {
  return a.songKnown == b.songKnown && a.order == b.order && a.row == b.row && a.pattern == b.pattern &&
         a.channels == b.channels && a.orderPatterns == b.orderPatterns && sameRows(a.rows, b.rows);
}

bool samePhases(const StudySnapshot& a, const StudySnapshot& b) {
  return a.scene == b.scene && a.currentPhase == b.currentPhase &&
         std::equal(a.phases.begin(), a.phases.end(), b.phases.begin(), b.phases.end(),
                    [](const auto& x, const auto& y) {
                      return x.number == y.number && x.draws == y.draws && x.ends == y.ends;
                    });
}

bool samePhaseNote(const StudySnapshot& a, const StudySnapshot& b) {
  return a.phaseNote == b.phaseNote && a.terms == b.terms;
}

}  // namespace

StudyCanvas::PaletteInputs StudyCanvas::paletteInputs(const Frame& picture, const StudyPointer& pointer) {
  PaletteInputs in;
  in.dac.assign(picture.dac.begin(), picture.dac.end());
  if (pointer.onCanvas) in.entryPointedAt = swatchAt(*pointer.onCanvas);
  // The point goes straight into the index array as row times width plus column, so it must lie
  // inside the picture. For other modes the index stays 0.
  if (pointer.onPicture && picture.mode == FrameMode::Graphics) {
    in.pixelPointedAt = pointer.onPicture;
    in.pixelIndex = picture.indices[static_cast<size_t>(pointer.onPicture->y * kGraphicsWidth + pointer.onPicture->x)];
  }
  return in;
}

void StudyCanvas::redraw(StudyPart part, const StudySnapshot& snapshot, const Frame& picture,
                         const StudyPointer& pointer) {
  drawStudyPart(part, snapshot, picture, pointer, canvas_);
  const std::span<const CanvasArea> areas = studyPartAreas(part);
  changed_.insert(changed_.end(), areas.begin(), areas.end());
}

void StudyCanvas::update(const StudySnapshot& snapshot, const Frame& picture, const StudyPointer& pointer) {
  changed_.clear();
  PaletteInputs palette = paletteInputs(picture, pointer);
  if (!drawnOnce_) {
    drawStudyPanels(snapshot, picture, pointer, canvas_);
    changed_.push_back({0, 0, kStudyCanvasWidth, kStudyCanvasHeight});
    drawnFrom_ = snapshot;
    palette_ = std::move(palette);
    drawnOnce_ = true;
    return;
  }
  // Drawing the song part covers its level meters too, so the levels are compared only when the
  // rest of the song is the same.
  if (!sameSong(snapshot, drawnFrom_))
    redraw(StudyPart::Song, snapshot, picture, pointer);
  else if (snapshot.levels != drawnFrom_.levels)
    redraw(StudyPart::SongLevels, snapshot, picture, pointer);
  if (!samePhases(snapshot, drawnFrom_)) redraw(StudyPart::Phases, snapshot, picture, pointer);
  if (!samePhaseNote(snapshot, drawnFrom_)) redraw(StudyPart::PhaseNote, snapshot, picture, pointer);
  // A turn of the DAC alone, with no note naming an entry, changes only
  // the swatches.
  const bool dacTurned = palette.dac != palette_.dac;
  // samePointer() also compares the colour index, so a picture that changes under a resting
  // pointer renews the note. A DAC turn needs the whole part only while a note is shown.
  if (!palette.samePointer(palette_) || (dacTurned && palette.notesShown()))
    redraw(StudyPart::Palette, snapshot, picture, pointer);
  else if (dacTurned)
    redraw(StudyPart::Swatches, snapshot, picture, pointer);
  palette_ = std::move(palette);
  // When nothing was drawn, the compared fields already equal the kept ones, so the copy of the
  // snapshot is spared.
  if (!changed_.empty()) drawnFrom_ = snapshot;
}

}  // namespace vantrel
