// SPDX-License-Identifier: GPL-2.0-or-later
// The DAC as its ports behave: index ports, the data port's red-green-blue
// counter, auto-increment with 255 wrapping to 0, and 6-bit values.
#include "display/dac.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/vga.h"

namespace vantrel {
namespace {

using Entry = Dac::Entry;

TEST(Dac, WritesGoRedGreenBlueThenMoveOn) {
  Dac dac;
  dac.setWriteIndex(10);
  for (uint8_t v : {1, 2, 3, 4, 5, 6}) dac.writeData(v);
  EXPECT_EQ(dac.entries()[10], (Entry{1, 2, 3}));
  EXPECT_EQ(dac.entries()[11], (Entry{4, 5, 6}));
  EXPECT_EQ(dac.entries()[9], (Entry{0, 0, 0}));
  EXPECT_EQ(dac.entries()[12], (Entry{0, 0, 0}));
}

TEST(Dac, WriteIndexWrapsFrom255To0) {
  Dac dac;
  dac.setWriteIndex(255);
  for (uint8_t v : {7, 8, 9, 10, 11, 12}) dac.writeData(v);
  EXPECT_EQ(dac.entries()[255], (Entry{7, 8, 9}));
  EXPECT_EQ(dac.entries()[0], (Entry{10, 11, 12}));
}

TEST(Dac, SevenHundredSixtyEightWritesFillEveryEntryFromAnyStart) {
  Dac dac;
  dac.setWriteIndex(77);
  for (int i = 0; i < 768; ++i) dac.writeData(static_cast<uint8_t>(i / 3 % 64));
  // Entry 77 + k took value k mod 64 in all three components.
  for (int k = 0; k < 256; ++k) {
    const uint8_t v = static_cast<uint8_t>(k % 64);
    ASSERT_EQ(dac.entries()[(77 + k) & 255], (Entry{v, v, v})) << "entry " << ((77 + k) & 255);
  }
}

TEST(Dac, ManyValuesInOneCallAreTheSameWritesOneByOne) {
  // From entry 0 the whole table is one copy; any other start, a part or
  // a counter mid-entry takes the writes one by one. Both must agree.
  struct Case {
    const char* name;
    uint8_t index;
    int before;  // single writes first, leaving the counter mid-entry
    size_t values;
  };
  const Case cases[] = {
      {"WholeTableFromZero", 0, 0, 768}, {"WholeTableFromElsewhere", 200, 0, 768}, {"WholeTableMidEntry", 0, 2, 768},
      {"PartOfTheTable", 0, 0, 10},      {"MoreThanTheTable", 0, 0, 800},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> values(c.values);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 7 + 200);  // high bits too
    Dac one, many;
    for (Dac* dac : {&one, &many}) {
      dac->setWriteIndex(c.index);
      for (int i = 0; i < c.before; ++i) dac->writeData(uint8_t{5});
    }
    for (uint8_t v : values) one.writeData(v);
    many.writeData(values);
    EXPECT_EQ(one.entries(), many.entries()) << c.name;
    // The counter stands alike afterwards.
    one.writeData(uint8_t{1});
    many.writeData(uint8_t{1});
    EXPECT_EQ(one.entries(), many.entries()) << c.name << ", the next write";
  }
}

TEST(Dac, KeepsTheLowSixBits) {
  struct Case {
    uint8_t written, kept;
  };
  const Case cases[] = {{63, 63}, {64, 0}, {65, 1}, {0x80 | 5, 5}, {0xFF, 63}, {0xC0, 0}};
  for (const Case& c : cases) {
    Dac dac;
    dac.setWriteIndex(3);
    dac.writeData(c.written);
    dac.writeData(c.written);
    dac.writeData(c.written);
    EXPECT_EQ(dac.entries()[3], (Entry{c.kept, c.kept, c.kept})) << int(c.written);
    dac.setReadIndex(3);
    EXPECT_EQ(dac.readData(), c.kept) << int(c.written);
  }
  Dac dac;
  dac.setEntry(4, {0xFF, 0x40, 0x7F});
  EXPECT_EQ(dac.entries()[4], (Entry{63, 0, 63}));
}

TEST(Dac, ReadsGiveRedGreenBlueThenMoveOnAndWrap) {
  Dac dac;
  dac.setEntry(255, {1, 2, 3});
  dac.setEntry(0, {4, 5, 6});
  dac.setEntry(1, {7, 8, 9});
  dac.setReadIndex(255);
  std::vector<int> got;
  for (int i = 0; i < 9; ++i) got.push_back(dac.readData());
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Dac, SettingTheWriteIndexRestartsAtRed) {
  Dac dac;
  dac.setWriteIndex(20);
  dac.writeData(11);  // red of entry 20 only
  dac.writeData(12);  // green of entry 20
  dac.setWriteIndex(30);
  for (uint8_t v : {1, 2, 3}) dac.writeData(v);
  EXPECT_EQ(dac.entries()[30], (Entry{1, 2, 3}));
  EXPECT_EQ(dac.entries()[20], (Entry{11, 12, 0}));
  EXPECT_EQ(dac.entries()[31], (Entry{0, 0, 0}));
}

TEST(Dac, SettingTheReadIndexRestartsAtRed) {
  Dac dac;
  dac.setEntry(40, {21, 22, 23});
  dac.setEntry(50, {31, 32, 33});
  dac.setReadIndex(40);
  EXPECT_EQ(dac.readData(), 21);
  dac.setReadIndex(50);
  EXPECT_EQ(dac.readData(), 31);
  EXPECT_EQ(dac.readData(), 32);
  EXPECT_EQ(dac.readData(), 33);
}

TEST(Dac, ReadingThenWritingAfterAnIndexSet) {
  // Read all 768 values from entry 0, then write 768 equal values without
  // setting an index: every component ends at that value.
  Dac dac;
  for (int e = 0; e < 256; ++e) dac.setEntry(static_cast<uint8_t>(e), {uint8_t(e & 63), 9, 17});
  dac.setReadIndex(0);
  for (int i = 0; i < 768; ++i) dac.readData();
  for (int i = 0; i < 768; ++i) dac.writeData(42);
  for (int e = 0; e < 256; ++e) ASSERT_EQ(dac.entries()[e], (Entry{42, 42, 42})) << e;
}

TEST(Dac, SixToEightBitConversionReachesFullWhite) {
  EXPECT_EQ(expand6to8(0), 0);
  EXPECT_EQ(expand6to8(21), 85);
  EXPECT_EQ(expand6to8(42), 170);
  EXPECT_EQ(expand6to8(63), 255);
  for (int c = 1; c < 64; ++c) EXPECT_GT(expand6to8(uint8_t(c)), expand6to8(uint8_t(c - 1)));
}

TEST(TextPalette, ModeSetLoadsTheEgaColours) {
  Vga vga;
  vga.dac().setEntry(20, {0, 0, 0});
  vga.setTextMode();
  const auto& e = vga.dac().entries();
  struct Case {
    int textColour;
    Entry rgb;
  };
  const Case cases[] = {
      {0, {0, 0, 0}},    {1, {0, 0, 42}},   {4, {42, 0, 0}},   {6, {42, 21, 0}},  // brown at entry 20
      {7, {42, 42, 42}}, {8, {21, 21, 21}}, {9, {21, 21, 63}}, {14, {63, 63, 21}}, {15, {63, 63, 63}},
  };
  for (const Case& c : cases) EXPECT_EQ(e[kTextColourDacEntry[c.textColour]], c.rgb) << "colour " << c.textColour;
}

}  // namespace
}  // namespace vantrel
