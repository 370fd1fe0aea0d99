// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/figure_ground.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/pictures.h"

namespace vantrel::data {
namespace {

size_t at(int x, int y) { return static_cast<size_t>(y) * kPictureWidth + x; }

// A square of `figureIndex` in the middle of a ground of `groundIndex`.
struct Fixture {
  Picture picture;
  FigureMask figure = FigureMask(kPictureBytes, false);
  Fixture(int figureIndex, int groundIndex) {
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) {
        const bool inside = x >= 140 && x < 180 && y >= 80 && y < 120;
        figure[at(x, y)] = inside;
        picture.at(x, y) = static_cast<uint8_t>(inside ? figureIndex : groundIndex);
      }
  }
};

TEST(FigureGround, CountsTheTurnsAtWhichTheHuesDiffer) {
  struct Case {
    int figure, ground, apart;
  };
  // A hue holds 64 entries: indexes a hue apart always differ; 10 entries
  // apart, they share a hue but for the 10 turns at each of the four
  // boundaries between hues that passes between them.
  const Case cases[] = {{10, 74, 256}, {10, 138, 256}, {10, 20, 40}, {10, 10, 0}, {60, 4, 224}};
  for (const Case& c : cases) {
    const Fixture fixture(c.figure, c.ground);
    EXPECT_EQ(turnsFigureStandsApart(fixture.picture, fixture.figure, 12), c.apart) << c.figure << " on " << c.ground;
  }
}

// Only the ground near the figure counts: a far ground of another hue
// does not hide a near one that matches the figure.
TEST(FigureGround, OnlyTheGroundWithinReachCounts) {
  Fixture fixture(10, 74);
  for (int y = 60; y < 140; ++y)
    for (int x = 120; x < 200; ++x)
      if (!fixture.figure[at(x, y)]) fixture.picture.at(x, y) = 10;
  EXPECT_EQ(turnsFigureStandsApart(fixture.picture, fixture.figure, 12), 0);
  EXPECT_EQ(turnsFigureStandsApart(fixture.picture, fixture.figure, 40), 256);
}

TEST(FigureGround, StepsInsideRegionsLeaveTheEdgesAndTheRestOut) {
  Picture ramp;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) ramp.at(x, y) = static_cast<uint8_t>(x % 64 < 32 ? x % 32 * 2 : 200);
  const FigureMask whole(kPictureBytes, true);
  // Steps of 2 inside the ramps, flat inside the blocks, the jumps left out.
  EXPECT_NEAR(meanStepInside(ramp, whole, 8, Neighbours::AlongRows), 31.0 * 2 / (31 + 31), 0.01);
  EXPECT_EQ(meanStepInside(ramp, whole, 8, Neighbours::AlongColumns), 0);
  // Only the ramps' pixels: every step is 2.
  FigureMask ramps(kPictureBytes, false);
  for (size_t i = 0; i < ramps.size(); ++i) ramps[i] = i % kPictureWidth % 64 < 32;
  EXPECT_NEAR(meanStepInside(ramp, ramps, 8, Neighbours::AlongRows), 2.0, 0.01);
  Picture wrapping;
  for (int x = 0; x < kPictureWidth; ++x) wrapping.at(x, 0) = static_cast<uint8_t>(x % 2 == 0 ? 255 : 0);
  EXPECT_NEAR(meanStepInside(wrapping, whole, 8, Neighbours::AlongRows), 1.0 / 199, 0.001);  // 255 to 0 is one step
}

// Scene 2's subjects under the turning palette: each keeps a hue of its
// own against the ground round it, inside gentle gradients.
TEST(SceneTwoPictures, SubjectsStandApartFromTheirGroundAtMostTurns) {
  struct Case {
    const char* name;
    Picture picture;
    FigureMask figure;
  };
  const Case cases[] = {{"flower", flowerPicture(), flowerBloom()},
                        {"shell", shellPicture(), shellFigure()},
                        {"boat", boatPicture(), boatFigure()}};
  for (const Case& c : cases) {
    EXPECT_GE(turnsFigureStandsApart(c.picture, c.figure, 12), 200) << c.name;
    EXPECT_LE(meanStepInside(c.picture, FigureMask(kPictureBytes, true), 8, Neighbours::AlongRows), 1.0) << c.name;
    // The subject lies whole inside the frame, with a margin.
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) {
        const bool nearEdge = x < 8 || x >= kPictureWidth - 8 || y < 8 || y >= kPictureHeight - 8;
        ASSERT_FALSE(nearEdge && c.figure[at(x, y)]) << c.name << " at " << x << "," << y;
      }
  }
}

// The closing picture's land and lake are broad ramps, at most an entry
// every 3 pixels either way; its rays alone move fast.
TEST(ClosingPicture, TheLandAndTheLakeAreBroadRamps) {
  const Picture closing = closingPicture();
  const FigureMask land = closingLand();
  EXPECT_GT(std::count(land.begin(), land.end(), true), kPictureBytes / 3);
  EXPECT_LE(meanStepInside(closing, land, 8, Neighbours::AlongRows), 1.0 / 3);
  EXPECT_LE(meanStepInside(closing, land, 8, Neighbours::AlongColumns), 1.0 / 3);
  FigureMask sky(land.size());
  for (size_t i = 0; i < land.size(); ++i) sky[i] = !land[i];
  EXPECT_GT(meanStepInside(closing, sky, 8, Neighbours::AlongRows), 1.0);
}

}  // namespace
}  // namespace vantrel::data
