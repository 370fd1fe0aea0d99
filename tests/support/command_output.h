// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a shell command prints on standard output ("" when it cannot run).
#include <cstdio>
#include <string>

namespace vantrel::testing {

inline std::string commandOutput(const std::string& command) {
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  ::pclose(pipe);
  return text;
}

}  // namespace vantrel::testing
