// SPDX-License-Identifier: GPL-2.0-or-later
// The product mask picks table[m + i] without reading at a computed index;
// it must agree with that read for every mask and every column.
#include "scenes/product_mask.h"

#include <gtest/gtest.h>

#include <array>

namespace vantrel {
namespace {

TEST(ProductMask, IsBitsSixAndEightOfTheProduct) {
  EXPECT_EQ(productMask(0, 198), 0);
  EXPECT_EQ(productMask(1, 64), 64);
  EXPECT_EQ(productMask(16, 16), 256);
  EXPECT_EQ(productMask(160, 2), 320);
  EXPECT_EQ(productMask(319, 198), 0);  // 63162: bits 6 and 8 clear
  EXPECT_EQ(productMask(192, 3), 64);   // 576: bit 6 and bit 9, which is dropped
}

TEST(ProductMask, PicksTheEntryAtMaskPlusIndex) {
  std::array<int16_t, 641> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<int16_t>((i * 37 + 11) % 251);
  for (uint16_t m : {0, 64, 256, 320})
    for (int i = 0; i < 320; ++i)
      ASSERT_EQ(atProductMask(table.data(), m, i), table[static_cast<size_t>(m + i)]) << m << "+" << i;
}

}  // namespace
}  // namespace vantrel
