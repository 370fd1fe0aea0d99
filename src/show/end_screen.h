#pragma once
#include "show/show.h"

namespace vantrel {

inline constexpr const char* kTitleLine = "Vantrel - a show in five scenes, by the Vantrel port team";
inline constexpr const char* kCreditsLine = "CODE: Vantrel port team          MUSIC: Vantrel port team";
inline constexpr const char* kClosingLine = "Read the info-file!";

// Stops the music, fades the closing text in on the text screen and ends
// the program with status 0 (ProgramEnd). Never returns.
[[noreturn]] void showEndScreen(Show& show);

}  // namespace vantrel
