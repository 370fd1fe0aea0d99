// Pictures whose colour indexes run in gradients: under the scenes'
// rotating palette the colours flow through them.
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
// towards the viewer.
Picture bandsPicture() {
  return fill([](double x, double y) {
    const double column = x + 160;
    const double row = y + 100;
    const double ridge = 70 + 20 * std::sin(column / 30) + 10 * std::sin(column / 11 + 2);
    if (row < ridge) return 255 - row * 2;
    if (row < 100) return 64 + (row - ridge) * 3 + column / 8;
    const double depth = 1600 / (row - 96);
    const double across = x * depth / 160;
    return depth * 6 + (static_cast<long>(std::floor(across / 8)) & 1) * 32;
  });
}

// A tunnel round the show's name, the letters shaded against its flow.
Picture closingPicture() {
  Picture picture = fill([](double x, double y) {
    const double distance = std::hypot(x, y * 1.2);
    const double angle = std::atan2(y, x);
    return 4096 / (distance + 8) + angle / kTurn * 256;
  });
  const std::string name = "VANTREL";
  const int scale = 4;
  const int left = (kPictureWidth - static_cast<int>(name.size()) * 8 * scale) / 2;
  // Index i and i + 32 always show opposite brightness in the scene palette,
  // whichever way it has turned: the outline keeps the letters readable.
  constexpr uint8_t kLetters = 20;
  constexpr uint8_t kOutline = kLetters + 32;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      drawText(picture, left + dx, 68 + dy, name, scale, [](int) { return kOutline; });
  drawText(picture, left, 68, name, scale, [](int row) { return static_cast<uint8_t>(kLetters + row / 4); });
  return picture;
}

}  // namespace vantrel::data
