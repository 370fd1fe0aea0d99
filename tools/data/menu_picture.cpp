// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cmath>
#include <string>

#include "data/lettering.h"
#include "data/pictures.h"
#include "sound/driver_image.h"

namespace vantrel::data {
namespace {

// The menu palette: a night-blue ramp for the backdrop, a gold ramp for
// the title, and a few flat colours for the text.
constexpr int kBackdropFirst = 1;
// The ramp fills entries 1 to 63; entry 0 stays outside it and keeps the black that the palette is
// filled with.
constexpr int kBackdropCount = 63;
// The gold range must stay clear of the backdrop's entries and of 96 to 101, since menuPalette()
// writes the three groups in turn and a later one would overwrite an earlier.
constexpr int kGoldFirst = kMenuGoldFirst;
constexpr int kGoldCount = kMenuGoldCount;
constexpr uint8_t kWhite = 96;
constexpr uint8_t kSky = 97;
constexpr uint8_t kAmber = 98;
constexpr uint8_t kHint = 99;
constexpr uint8_t kShadow = 100;
constexpr uint8_t kRule = 101;

constexpr int kTitleShadow = 3;

// Components are on the DAC's scale of 0 to 63 and are stored unchecked, three bytes an entry:
// entry 101 takes bytes 303 to 305.
void setEntry(std::vector<uint8_t>& palette, int entry, int red, int green, int blue) {
  palette[entry * 3] = static_cast<uint8_t>(red);
  palette[entry * 3 + 1] = static_cast<uint8_t>(green);
  palette[entry * 3 + 2] = static_cast<uint8_t>(blue);
}

// Dividing by steps - 1 makes the last step land exactly on `to`, so steps must be at least 2.
// Multiplying first keeps the fraction until the end: lerp(1, 22, 31, 63) is 1 + 651 / 62 = 11.
int lerp(int from, int to, int step, int steps) { return from + (to - from) * step / (steps - 1); }

// The shadow goes down first, one font pixel right and down, so that the text covers it where they
// overlap.
template <typename Colour>
void drawShadowedText(Picture& picture, int x, int y, const std::string& text, int scale, Colour colour) {
  drawText(picture, x + scale, y + scale, text, scale, [](int) { return kShadow; });
  drawText(picture, x, y, text, scale, colour);
}

// Each character takes 8 columns times the scale: 26 characters at scale 1 are 208 wide and start
// at column 56.
int centred(const std::string& text, int scale) {
  return (kPictureWidth - static_cast<int>(text.size()) * 8 * scale) / 2;
}

}  // namespace

std::vector<uint8_t> menuPalette() {
  std::vector<uint8_t> palette(768, 0);
  for (int i = 0; i < kBackdropCount; ++i)
    setEntry(palette, kBackdropFirst + i, lerp(1, 22, i, kBackdropCount), lerp(2, 8, i, kBackdropCount),
             lerp(10, 34, i, kBackdropCount));
  for (int i = 0; i < kGoldCount; ++i)
    setEntry(palette, kGoldFirst + i, lerp(63, 52, i, kGoldCount), lerp(60, 22, i, kGoldCount),
             lerp(36, 0, i, kGoldCount));
  setEntry(palette, kWhite, 63, 63, 63);
  setEntry(palette, kSky, 36, 50, 63);
  setEntry(palette, kAmber, 63, 46, 8);
  setEntry(palette, kHint, 46, 46, 54);
  setEntry(palette, kShadow, 0, 0, 4);
  setEntry(palette, kRule, 40, 26, 58);
  return palette;
}

Picture menuPicture() {
  Picture picture;
  // A backdrop darkening towards the top, with soft arcs rising from below.
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      // The arcs are circles around a point 60 rows below the picture; the 1.2 allows for pixels
      // taller than wide, so they look round on screen.
      const double distance = std::hypot(x - 160.0, (y - 260.0) * 1.2);
      const double arcs = 0.5 + 0.5 * std::cos(distance / 9.0);
      // The weights add up to 1, which keeps the level within 0 to 1 and the index within the
      // backdrop's ramp.
      const double level = (y / 199.0) * 0.75 + arcs * 0.25;
      picture.at(x, y) = static_cast<uint8_t>(kBackdropFirst + std::lround(level * (kBackdropCount - 1)));
    }

  // The title in the show's own large lettering, gold shading down its
  // height, over a shadow.
  const LetterMask title = strokeLettering("VANTREL", kMenuTitleSize);
  const int titleLeft = (kPictureWidth - title.width) / 2;
  // The loops run past the mask by the shadow's offset to reach its right and lower edges; at()
  // answers false outside the mask.
  for (int y = 0; y < title.height + kTitleShadow; ++y)
    for (int x = 0; x < title.width + kTitleShadow; ++x) {
      if (title.at(x, y))
        picture.at(titleLeft + x, kMenuTitleTop + y) =
            static_cast<uint8_t>(kGoldFirst + y * (kGoldCount - 1) / (title.height - 1));
      else if (title.at(x - kTitleShadow, y - kTitleShadow))
        picture.at(titleLeft + x, kMenuTitleTop + y) = kShadow;
    }
  const std::string subtitle = "Choose how the music plays";
  drawShadowedText(picture, centred(subtitle, 1), 56, subtitle, 1, [](int) { return kSky; });
  for (int x = 40; x < 280; ++x) picture.at(x, 76) = kRule;

  const auto& outputs = standardDriverImages();
  for (size_t key = 0; key < outputs.size(); ++key) {
    // Rows are 16 apart from 82, so the sixth starts at 162; a seventh would start at 178, running
    // into the hint at 182.
    const int y = 82 + static_cast<int>(key) * 16;
    drawShadowedText(picture, 4, y, std::to_string(key + 1), 1, [](int) { return kAmber; });
    drawShadowedText(picture, 24, y, outputs[key].name, 1, [](int) { return kWhite; });
  }
  // The 6 is fixed text, while the rows above follow the list of driver images; the two have to be
  // changed together.
  const std::string hint = "Press a key from 1 to 6";
  drawShadowedText(picture, centred(hint, 1), 182, hint, 1, [](int) { return kHint; });
  return picture;
}

}  // namespace vantrel::data
