// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The show's pictures, each drawn for the palette it is shown under.
#include <cstdint>
#include <vector>

#include "data/figure_ground.h"
#include "data/lettering.h"
#include "data/picture.h"

namespace vantrel::data {

// The sound-device menu and the palette it is shown under (768 bytes, 6-bit).
Picture menuPicture();
std::vector<uint8_t> menuPalette();
// The menu's title, in the large lettering, centred across from this row,
// in a gold ramp from entry kMenuGoldFirst down its height.
inline constexpr StrokeSize kMenuTitleSize = {24, 36, 6, 8};
inline constexpr int kMenuTitleTop = 9;
inline constexpr int kMenuGoldFirst = 64;
inline constexpr int kMenuGoldCount = 32;

// On the scene palette: the opening picture and the logo, whose lit pixels
// (index not 0) reach every row from 13 to 199.
Picture openingPicture();
Picture logoPicture();
inline constexpr int kLogoFirstRow = 13;

// Scene 2's three pictures and the closing picture: subjects drawn in
// index gradients, so that their colours flow as the palette rotates.
Picture flowerPicture();
Picture shellPicture();
Picture boatPicture();
// Where the three subjects lie: the bloom, the shell, the boat.
FigureMask flowerBloom();
FigureMask shellFigure();
FigureMask boatFigure();
Picture closingPicture();
// The closing picture's ranges and lake: everything but the sky's rays.
FigureMask closingLand();
// The closing picture's letters and the two rings round them: fixed
// indexes, so whichever way the palette has turned, they show colours of
// different hues, and at nearly every turn one of the rings is far
// brighter or darker than the letters.
inline constexpr uint8_t kClosingLetters = 16;
inline constexpr uint8_t kClosingInnerRing = kClosingLetters + 180;
inline constexpr uint8_t kClosingOuterRing = static_cast<uint8_t>(kClosingLetters + 218);
inline constexpr int kClosingRingReach = 4;   // pixels from the letters to the outer ring's edge
inline constexpr int kClosingTitleTop = 150;  // the letters' first row, centred across
inline constexpr StrokeSize kClosingTitleSize = {26, 38, 6, 8};

}  // namespace vantrel::data
