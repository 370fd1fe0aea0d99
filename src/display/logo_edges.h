// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The logo's outline, row by row, as the logo scan records it and the
// plasma that flows around the logo reads it.
#include <array>
#include <cstdint>

namespace vantrel {

inline constexpr int kFirstLogoRow = 13;

struct LogoEdges {
  // Rows 13..199 with a lit pixel: logoLeft = L - 1, logoWidth = R - L,
  // logoRight = R, with L and R the outermost lit columns.
  std::array<int16_t, 200> logoLeft{}, logoWidth{}, logoRight{};
};

}  // namespace vantrel
