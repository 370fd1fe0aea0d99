#pragma once
// The show's pictures, each drawn for the palette it is shown under.
#include <cstdint>
#include <vector>

#include "data/picture.h"

namespace vantrel::data {

// The sound-device menu and the palette it is shown under (768 bytes, 6-bit).
Picture menuPicture();
std::vector<uint8_t> menuPalette();

// On the scene palette: the opening picture and the logo, whose lit pixels
// (index not 0) reach every row from 13 to 199.
Picture openingPicture();
Picture logoPicture();
inline constexpr int kLogoFirstRow = 13;

// Index gradients that flow as the scenes rotate the palette.
Picture ringsPicture();
Picture spiralPicture();
Picture bandsPicture();
Picture closingPicture();
// The closing picture's letters and their outline. Entries i and i + 96 of
// the scene palette, however far it has rotated, always have brightnesses
// that add up to full, and where the two are equally bright they are of
// different hues: the letters never merge into their outline.
inline constexpr uint8_t kClosingLetters = 16;
inline constexpr uint8_t kClosingOutline = kClosingLetters + 96;

}  // namespace vantrel::data
