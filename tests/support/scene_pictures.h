// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The pictures scenes 2 and 5 load, made for the tests, and the orders each
// of scenes 2 to 5 plays through.
#include <cstdint>
#include <filesystem>

#include "support/picture_files.h"
#include "support/scene_rig.h"

namespace vantrel::testing {

inline constexpr OrderRange kScene2Orders{5, 19};
inline constexpr OrderRange kScene3Orders{20, 34};
inline constexpr OrderRange kScene4Orders{35, 49};
inline constexpr OrderRange kScene5Orders{50, 61};

// Scene 2's three pictures with different contents, none of them all 0.
inline const std::filesystem::path& scene2Pictures() {
  static const std::filesystem::path dir = [] {
    const auto d = testDir("scene2");
    writePicture(d / "VANTREL.005", [](int x, int y) { return uint8_t(x ^ y); });
    writePicture(d / "VANTREL.006", [](int x, int y) { return uint8_t(x + 3 * y + 1); });
    writePicture(d / "VANTREL.007", [](int x, int) { return uint8_t(255 - x); });
    return d;
  }();
  return dir;
}

// Scene 5's closing picture: the odd-row marker (so the odd rows stay as
// they were through the whole scene) and a pattern of its own in the even
// rows.
inline uint8_t closingPixel(int x, int y) {
  return y % 2 ? static_cast<uint8_t>(x * 7 + y * 13 + 1) : static_cast<uint8_t>(x + 3 * y);
}

inline const std::filesystem::path& scene5Pictures() {
  static const std::filesystem::path dir = [] {
    const auto d = testDir("scene5");
    writePicture(d / "VANTREL.008", closingPixel);
    return d;
  }();
  return dir;
}

}  // namespace vantrel::testing
