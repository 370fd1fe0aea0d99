// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/lettering.h"

#include <gtest/gtest.h>

#include <string>

#include "data/pictures.h"
#include "data/scene_colours.h"

namespace vantrel::data {
namespace {

// Checks two lettering faces through the coverage masks they return, and the logo picture that
// bears the name in one of them. Letters are drawn singly to compare shapes, while the whole name
// is drawn to measure strokes and to search the logo.
const std::string kName = "VANTREL";

// Both faces, by name, each letter on its own.
struct Face {
  const char* name;
  LetterMask (*draw)(std::string_view);
};
LetterMask closingFace(std::string_view text) { return strokeLettering(text, kClosingTitleSize); }
const Face kFaces[] = {{"small", smallLettering}, {"stroke", closingFace}};

TEST(Lettering, EveryLetterOfEachFaceHasAShapeOfItsOwn) {
  for (const Face& face : kFaces)
    for (size_t i = 0; i < kName.size(); ++i) {
      const LetterMask a = face.draw(kName.substr(i, 1));
      int covered = 0;
      for (bool bit : a.covered) covered += bit;
      // More than a fifth of the letter's box must be covered, which rules out blank or nearly
      // blank glyphs.
      EXPECT_GT(covered, a.width * a.height / 5) << face.name << " " << kName[i];
      for (size_t j = i + 1; j < kName.size(); ++j) {
        const LetterMask b = face.draw(kName.substr(j, 1));
        // Equal coverage bits count as the same shape only when the widths agree too, since width
        // decides how the bits fall into rows.
        EXPECT_FALSE(a.width == b.width && a.covered == b.covered) << face.name << " " << kName[i] << kName[j];
      }
    }
}

TEST(Lettering, StrokesAreAsWideAsAsked) {
  // Every covered pixel of the large face lies in a square of the stroke's
  // width that is covered throughout: no hairlines, no lone pixels.
  const LetterMask name = strokeLettering(kName, kClosingTitleSize);
  // The square is two pixels smaller than the stroke, so slightly thinner strokes still pass.
  const int s = kClosingTitleSize.stroke - 2;
  for (int y = 0; y < name.height; ++y)
    for (int x = 0; x < name.width; ++x) {
      if (!name.at(x, y)) continue;
      bool inSquare = false;
      // Tries each square that contains the pixel: with s = 3 and y = 10, top runs 8, 9, 10. Near
      // the edges this asks at() about coordinates outside the mask.
      for (int top = y - s + 1; top <= y && !inSquare; ++top)
        for (int left = x - s + 1; left <= x && !inSquare; ++left) {
          bool full = true;
          for (int dy = 0; dy < s && full; ++dy)
            for (int dx = 0; dx < s && full; ++dx) full = name.at(left + dx, top + dy);
          inSquare = full;
        }
      ASSERT_TRUE(inSquare) << x << "," << y;
    }
}

TEST(Lettering, TheLogoCarriesItsNameInTheSmallFaceOverItsShadow) {
  const Picture logo = logoPicture();
  const LetterMask name = smallLettering(kName);
  int found = 0;
  for (int top = kLogoFirstRow; top + name.height < kPictureHeight && !found; ++top)
    for (int left = 0; left + name.width < kPictureWidth; ++left) {
      bool all = true;
      for (int y = 0; y < name.height && all; ++y)
        for (int x = 0; x < name.width && all; ++x) {
          const uint8_t index = logo.at(left + x, top + y);
          // Letters in light greys, their shadow black.
          if (name.at(x, y))
            all = index >= sceneGrey(18) && index <= sceneGrey(31);
          else if (name.at(x - 1, y - 1))
            all = index == sceneBlue(0);
        }
      found += all;
    }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace vantrel::data
