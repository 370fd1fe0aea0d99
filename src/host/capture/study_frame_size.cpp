// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/study_frame_size.h"

namespace vantrel {

// Picks the study view's layout for a recording size and words the refusal when settings and size
// clash; VideoRecorder asks for the refusal first, so with the study view the layout it then takes
// is there.
std::optional<StudyFrameLayout> studyLayoutOf(RecordSize size) {
  const VideoGeometry g = geometryOf(size);
  if (g.pixelAspectNum != g.pixelAspectDen) return std::nullopt;
  return isStudySize(size) ? studyLayoutWithin(g.width, g.height) : studyLayoutBeside(g.width, g.height);
}

std::optional<std::string> studySettingsRefusal(const RecordingSettings& settings, VideoAsked video) {
  // Holds for dumps too: `video` plays no part here.
  if (settings.view == RecordView::WithStudy && !studyLayoutOf(settings.size))
    return "--study needs square pixels: --size 1920x1080 (its default), 3840x2160, 1600x1200, 1080p or 2160p";
  if (settings.view == RecordView::Picture && video == VideoAsked::Yes && isStudySize(settings.size))
    return "--size 1920x1080 and 3840x2160 hold the study view beside the picture: they need --study";
  return std::nullopt;
}

}  // namespace vantrel
