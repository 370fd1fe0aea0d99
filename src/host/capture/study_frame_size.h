// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The study view's frame at each recording size: the 16:9 sizes shared by
// the picture and the panels, the others with the panels beside the
// picture at that size. The sizes that store a pixel aspect have no room
// for panels of square dots.
#include <optional>
#include <string>

#include "host/capture/recording_settings.h"
#include "host/picture/study_frame_layout.h"

namespace vantrel {

// Nothing for a size the panels cannot stand beside.
std::optional<StudyFrameLayout> studyLayoutOf(RecordSize size);

// Why a capture with these settings cannot be made ("--study needs square
// pixels: ..."), as one line; nothing when it can. `video`: whether a
// video is asked for (a dump has no size of its own otherwise).
enum class VideoAsked { No, Yes };
std::optional<std::string> studySettingsRefusal(const RecordingSettings& settings, VideoAsked video);

}  // namespace vantrel
