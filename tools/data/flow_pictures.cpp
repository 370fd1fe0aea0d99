// Pictures whose colour indexes run in gradients: under the scenes'
// rotating palette the colours flow through them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "data/pictures.h"

namespace vantrel::data {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

template <typename Field>
Picture fill(Field field) {
  Picture picture;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const double value = std::floor(field(x - 160.0, y - 100.0));
      picture.at(x, y) = static_cast<uint8_t>(static_cast<long>(value) & 0xFF);
    }
  return picture;
}

}  // namespace

// Rings around the centre, their edges waved into petals.
Picture ringsPicture() {
  return fill([](double x, double y) {
    const double distance = std::hypot(x, y);
    const double angle = std::atan2(y, x);
    return distance * 2.5 + 10 * std::sin(angle * 6 + distance / 14);
  });
}

// A two-armed logarithmic spiral.
Picture spiralPicture() {
  return fill([](double x, double y) {
    const double distance = std::hypot(x, y);
    const double angle = std::atan2(y, x);
    return angle / kTurn * 512 + std::log(distance + 1) * 96;
  });
}

// Sky bands over a ridge of contour lines, and a ground whose stripes run
// towards the viewer. Far off, the ground's colours would change faster
// than a pixel a row and its stripes would shrink below a pixel, which
// only shows as noise: there the ground turns into a haze whose colours
// keep the slope they had where they were still clear, without stripes.
Picture bandsPicture() {
  constexpr double kHorizonRow = 96;
  constexpr double kGroundScale = 6 * 1600;  // colour steps per unit of 1 / distance
  constexpr double kSteepest = 16;           // colour steps per row, at most
  // The row from which the ground is drawn plainly: where its colours
  // change by kSteepest a row.
  const double clearFrom = kHorizonRow + std::sqrt(kGroundScale / kSteepest);
  return fill([=](double x, double y) {
    const double column = x + 160;
    const double row = y + 100;
    const double ridge = 70 + 20 * std::sin(column / 30) + 10 * std::sin(column / 11 + 2);
    if (row < ridge) return 255 - row * 2;
    if (row < 100) return 64 + (row - ridge) * 3 + column / 8;
    const double ground = kGroundScale / (std::max(row, clearFrom) - kHorizonRow);
    if (row < clearFrom) return ground + (clearFrom - row) * kSteepest;
    const double across = x * (ground / 6) / 160;
    // A stripe is centred on the middle column, so no two stripes meet there.
    return ground + (static_cast<long>(std::floor(across / 8 + 0.5)) & 1) * 32;
  });
}

// A tunnel whose centre lies in the upper part of the picture, and the
// show's name below it, away from the swirl. The letters and their outline
// are two fixed indexes: whichever way the palette has turned, they show
// colours that stand apart (see kClosingLetters).
Picture closingPicture() {
  constexpr double kCentreRow = 62;
  Picture picture = fill([=](double x, double y) {
    const double fromCentre = y + 100 - kCentreRow;
    const double distance = std::hypot(x, fromCentre * 1.2);
    const double angle = std::atan2(fromCentre, x);
    return 4096 / (distance + 8) + angle / kTurn * 256;
  });
  const std::string name = "VANTREL";
  const int scale = 4;
  const int left = (kPictureWidth - static_cast<int>(name.size()) * 8 * scale) / 2;
  constexpr int kTop = 122;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      drawText(picture, left + dx, kTop + dy, name, scale, [](int) { return kClosingOutline; });
  drawText(picture, left, kTop, name, scale, [](int) { return kClosingLetters; });
  return picture;
}

}  // namespace vantrel::data
