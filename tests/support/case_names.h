// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A table's row shows by its name in ctest's list and in a failure's
// message, where GoogleTest would print a struct it does not know as raw
// bytes. A test file whose cases have a `name` brings this in beside them
// with `using testing::PrintTo;` (GoogleTest finds it by the case's
// namespace).
#include <ostream>
#include <string_view>

namespace vantrel::testing {

template <class Case>
concept NamedCase = requires(const Case& c) {
  std::string_view{c.name};
};

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

}  // namespace vantrel::testing
