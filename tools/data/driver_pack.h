// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Vantrel.002: the six standard driver images, each at the offset its menu
// key selects, zero bytes between them.
#include <cstdint>
#include <vector>

namespace vantrel::data {

std::vector<uint8_t> buildDriverPack();

}  // namespace vantrel::data
