// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where a run of the show starts: the first frame of a phase (named by its
// scene and number, or by its place in the whole show), the frame at a song
// time, or the picture of one retrace.
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

struct SeekTarget {
  enum class Kind : uint8_t { Phase, PhaseInShow, SongTime, Retrace };
  Kind kind = Kind::Phase;
  int scene = 1, phase = 1;  // Phase
  int phaseInShow = 1;       // PhaseInShow: 1 is scene 1's first phase
  int64_t songNs = 0;        // SongTime: from the music's first sample
  int64_t retrace = 0;       // Retrace
  bool operator==(const SeekTarget&) const = default;
};

// --start's value: "3" (scene 3), "3.5" (scene 3, phase 5) or a song time
// "2:15.5" (minutes and seconds, with or without a fraction); nothing for
// any other text.
std::optional<SeekTarget> parseStartPlace(const std::string& text);

// The accepted forms, for the one-line error.
inline constexpr const char* kStartPlaceForms = "want SCENE (3), SCENE.PHASE (3.5) or a song time M:SS[.s] (2:15.5)";

}  // namespace vantrel
