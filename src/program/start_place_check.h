// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// --start's place, checked against the show's own phase tables and the
// song's length before anything of the show is shown.
#include <cstdint>
#include <optional>
#include <string>

#include "program/seek_target.h"

namespace vantrel {

// Throws ProgramEnd (status 2, one line naming `text`) for a phase the
// show does not have (its scene is one of the show's, as parsed), or a song time at or past the song's end
// (`songLengthNs`, when known).
void checkStartPlace(const SeekTarget& start, const std::string& text, std::optional<int64_t> songLengthNs);

}  // namespace vantrel
