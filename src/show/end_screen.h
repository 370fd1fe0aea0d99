// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include "show/show.h"

namespace vantrel {

inline constexpr const char* kTitleLine = "Vantrel - a show in five scenes, pictures drawn by the Vantrel data builder";
inline constexpr const char* kCreditsLine = "CODE: the Vantrel port          MUSIC: the Vantrel song builder";
inline constexpr const char* kClosingLine = "Read the info-file!";

// Stops the music, fades the closing text in on the text screen and ends
// the program with status 0 (ProgramEnd). Never returns.
[[noreturn]] void showEndScreen(Show& show);

}  // namespace vantrel
