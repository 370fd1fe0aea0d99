#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/pictures.h"
#include "data/scene_colours.h"

namespace vantrel::data {
namespace {

constexpr int kHorizon = 130;
constexpr double kSunX = 160;
constexpr double kSunY = 124;
constexpr double kSunRadius = 26;

double farRidge(int x) { return 108 + 9 * std::sin(x / 23.0) + 6 * std::sin(x / 9.0 + 1) + 3 * std::sin(x / 4.3); }
double nearRidge(int x) { return 121 + 7 * std::sin(x / 37.0 + 2) + 4 * std::sin(x / 13.0) + 1.5 * std::sin(x / 5.1); }

// A sunset over two ranges of hills, as seen above the water line.
uint8_t landscapeAt(int x, int y) {
  if (y > nearRidge(x)) return sceneGreen(3);
  if (y > farRidge(x)) return sceneGreen(6 + static_cast<int>((y - farRidge(x)) / 3));
  const double sun = std::hypot(x - kSunX, y - kSunY);
  if (sun < kSunRadius - 6) return sceneGrey(31);
  if (sun < kSunRadius) return sceneRed(31);
  // The sky: blue above, dithering into a red glow at the horizon and round the sun.
  const double glow = std::clamp((y - 60) / 70.0, 0.0, 1.0) + std::max(0.0, 1 - (sun - kSunRadius) / 50.0) * 0.6;
  if (ditherOn(x, y, glow)) return sceneRed(12 + static_cast<int>(glow * 14));
  return sceneBlue(3 + y * 16 / kHorizon);
}

// A few fixed stars in the upper sky.
bool starAt(int x, int y) {
  const uint32_t hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  return y < 70 && (hash % 613) == 0;
}

uint8_t darker(uint8_t index, double factor) {
  const int run = index / 64;
  return sceneIndex(run, static_cast<int>((index % 64) * factor));
}

}  // namespace

Picture openingPicture() {
  Picture picture;
  for (int y = 0; y < kHorizon; ++y)
    for (int x = 0; x < kPictureWidth; ++x) picture.at(x, y) = starAt(x, y) ? sceneGrey(28) : landscapeAt(x, y);
  // The water mirrors the sky with a ripple, darker, with the sun's streaks.
  for (int y = kHorizon; y < kPictureHeight; ++y) {
    const int depth = y - kHorizon;
    for (int x = 0; x < kPictureWidth; ++x) {
      const int ripple = static_cast<int>(std::lround(2.5 * std::sin(y * 0.9 + x * 0.05)));
      const int sourceX = std::clamp(x + ripple, 0, kPictureWidth - 1);
      const int sourceY = std::clamp(kHorizon - 1 - depth * 3 / 4, 0, kHorizon - 1);
      uint8_t colour = darker(landscapeAt(sourceX, sourceY), 0.65);
      const bool streak = std::abs(x - kSunX) < 34 - depth * 0.3 && std::sin(y * 1.7 + x * 0.02) > 0.55;
      if (streak) colour = sceneRed(24 - depth / 6);
      picture.at(x, y) = colour;
    }
  }
  return picture;
}

}  // namespace vantrel::data
