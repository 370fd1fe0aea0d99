// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The default show's golden list, read once per test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/golden_frames.h"

namespace vantrel::testing {

inline const GoldenRun& defaultGolden() {
  static const GoldenRun run = [] {
    GoldenRun r;
    std::istringstream text(gunzipFile(std::filesystem::path(VANTREL_SOURCE_DIR) / "tests/golden/show-frames.txt.gz"));
    EXPECT_TRUE(parseGolden(text, r));
    return r;
  }();
  return run;
}

}  // namespace vantrel::testing
