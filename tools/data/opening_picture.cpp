// SPDX-License-Identifier: GPL-2.0-or-later
// A sunset over still water: a sky from deep blue through dusk into a red
// glow, a striped sun in a gap between two ranges of hills, and the water
// mirroring it all with ripples and the sun's broken path of light. The
// scene palette has no mixed hues, so each gradient stays within one run,
// where neighbouring steps differ by 2 of 63 and a fine dither between
// them reads as smooth.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/pictures.h"
#include "data/scene_colours.h"

namespace vantrel::data {
namespace {

constexpr int kHorizon = 124;
constexpr double kSunX = 160;
constexpr double kSunY = 106;
constexpr double kSunRadius = 27;

// A level between two steps of a run, dithered finely between them.
uint8_t smooth(int run, double level, int x, int y) {
  const double base = std::floor(level);
  return sceneIndex(run, static_cast<int>(base) + (ditherOn(x, y, level - base) ? 1 : 0));
}

double sunDistance(double x, double y) { return std::hypot(x - kSunX, y - kSunY); }

// The sky's colour as a run and a level: blue fading out down the sky, a
// red glow rising to the horizon and round the sun, and between them a
// narrow dusk band where the two are dithered together into a violet.
struct Shade {
  int run;
  double level;
};

// Blue at one level looks far darker than red at it; where the two mix,
// the blue pixels are lit this much higher, so the dither reads as one
// even violet and not as a mesh.
constexpr double kBlueForRed = 1.6;

Shade skyAt(double x, double y) {
  const double t = y / kHorizon;
  const double blue = 11.0 * std::pow(std::max(0.0, 1.0 - t / 0.5), 1.2);
  const double rise = std::max(0.0, (t - 0.3) / 0.7);
  const double glow = 15.0 * std::exp(-std::max(0.0, sunDistance(x, y) - kSunRadius) / 26.0);
  const double red = std::min(31.0, 25.0 * std::pow(rise, 1.3) + glow * rise);
  if (red + blue <= 0) return {3, 0};
  // A pixel is red on the red share of the two, and either colour is lit
  // by both together, so the band does not sag to black between them.
  const double redShare = red / (red + blue);
  if (ditherOn(static_cast<int>(x) + 2, static_cast<int>(y) + 1, redShare)) return {1, std::min(31.0, red + blue)};
  const double lift = red > 0 ? kBlueForRed : 1.0;
  return {3, std::min(31.0, (red + blue) * lift)};
}

// Heights of the hills above the horizon: a far range and a near one,
// each falling away towards the gap in the middle where the sun sets.
double farHills(double x) {
  const double left = std::max(0.0, 1.0 - x / 128.0);
  const double right = std::max(0.0, (x - 196.0) / 124.0);
  const double side = std::max(left, right);
  return side * (40 + 8 * std::sin(x / 13.0) + 4 * std::sin(x / 4.7 + 1.3) + 2 * std::sin(x / 2.3));
}
double nearHills(double x) {
  const double left = std::max(0.0, 1.0 - x / 92.0);
  const double right = std::max(0.0, (x - 238.0) / 82.0);
  const double side = std::max(left, right);
  return side * (20 + 5 * std::sin(x / 9.0 + 2) + 2 * std::sin(x / 3.1));
}

// The sun: white, with dusk-red stripes across its lower half that widen
// towards the horizon.
bool sunAt(double x, double y) {
  // Half a pixel beyond the radius, so the disc has no lone pixels at its
  // top and sides.
  if (sunDistance(x, y) > kSunRadius + 0.5) return false;
  const double below = y - (kSunY + 2);
  if (below < 0) return true;
  const double stripe = std::fmod(below, 7.0);
  return stripe >= 1.0 + below / 9.0;
}

bool starAt(int x, int y) {
  const uint32_t hash = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
  return y < 58 && hash % 977 == 0;
}
int starLevel(int x, int y) { return 16 + static_cast<int>((static_cast<uint32_t>(x * 31 + y * 17) % 13)); }

uint8_t landAt(int x, int y) {
  const double height = kHorizon - y;
  if (height < nearHills(x)) return smooth(3, 2.0 + height * 0.04, x, y);
  if (height < farHills(x)) {
    // The far range catches a little of the glow on its crest, and the
    // haze lightens it towards its foot.
    const double fromTop = farHills(x) - height;
    if (fromTop < 1.0) return sceneRed(12);
    return smooth(3, std::min(9.0, 4.5 + fromTop * 0.12), x, y);
  }
  if (sunAt(x, y)) return sceneGrey(31);
  if (starAt(x, y)) return sceneGrey(starLevel(x, y));
  const Shade sky = skyAt(x, y);
  return smooth(sky.run, sky.level, x, y);
}

// The sun's path on the water: one dash of light a row, or none, its
// length and place varied from row to row, wider and dimmer further down;
// white in the middle, red at its ends. -1 where the path is not.
int sunPathAt(int x, int y, double depth) {
  const uint32_t hash = static_cast<uint32_t>(y) * 2654435761u;
  if (hash % 5 == 0) return -1;
  const double width = kSunRadius * (0.5 + depth / 60.0);
  const double centre = kSunX + (static_cast<int>(hash >> 8) % 9 - 4) * (0.4 + depth / 40.0);
  const double half = width * (0.35 + (hash >> 16) % 100 / 160.0);
  const double off = std::abs(x - centre);
  if (off > half) return -1;
  const double fade = depth / 76.0;
  if (off < half * (0.7 - 0.35 * fade)) return smooth(0, 31 - 10 * fade, x, y);
  return smooth(1, 31 - 8 * fade, x, y);
}

// Below the horizon: the sky mirrored, darker, through horizontal ripples,
// and the sun's path as broken streaks that widen towards the viewer.
uint8_t waterAt(int x, int y) {
  const double depth = y - kHorizon + 0.5;
  const double ripple = std::sin(y * 0.9 + 1.7 * std::sin(x * 0.045 + y * 0.21));
  const double sourceX = x + 2.0 * ripple;
  const double mirrorY = kHorizon - depth * 1.55;
  // The hills' reflections, softened by the ripples.
  if (depth + ripple * 0.8 < nearHills(sourceX)) return smooth(3, 1.2, x, y);
  if (depth + ripple * 0.8 < farHills(sourceX)) return smooth(3, 2.4, x, y);
  if (const int path = sunPathAt(x, y, depth); path >= 0) return static_cast<uint8_t>(path);
  Shade sky = skyAt(sourceX, std::max(0.0, mirrorY));
  sky.level = std::max(0.0, sky.level * 0.62 + ripple * 0.9);
  return smooth(sky.run, sky.level, x, y);
}

}  // namespace

Picture openingPicture() {
  Picture picture;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) picture.at(x, y) = y < kHorizon ? landAt(x, y) : waterAt(x, y);
  return picture;
}

}  // namespace vantrel::data
