// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A fresh scratch directory named after the running test (its '/' made
// '_'), under VANTREL_TEST_TMP/<program>.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_runs.h"

namespace vantrel::testing {

inline std::filesystem::path freshDirForThisTest(const std::string& program) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return freshDir(program, name);
}

}  // namespace vantrel::testing
