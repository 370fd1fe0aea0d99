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

}  // namespace vantrel::data
