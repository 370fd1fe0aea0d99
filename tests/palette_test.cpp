// SPDX-License-Identifier: GPL-2.0-or-later
// The saved palette, the 64-pass fades and the per-frame palette step,
// watched through the DAC as each retrace shows it.
#include "display/palette.h"

#include <gtest/gtest.h>

#include "display/machine.h"
#include "host/headless/headless_host.h"

namespace vantrel {
namespace {

using Entry = Dac::Entry;
using DacImage = std::array<Entry, 256>;

// The DAC as it stands when each retrace begins.
class DacAtRetrace : public CaptureSink {
 public:
  // Copies the palette out of the borrowed picture, so each element keeps the values of its own
  // retrace. The tests index this list: shown[0] is the first retrace after the machine was built,
  // before any pass has written.
  void frame(int64_t, const Frame& picture) override {
    std::array<Entry, 256> dac;
    std::copy_n(picture.dac.begin(), dac.size(), dac.begin());
    shown.push_back(dac);
  }
  void audio(const int16_t*, size_t, int) override {}
  std::vector<DacImage> shown;
};

// A fresh machine per case. The host is declared before the machine because members are built in
// order and the machine takes the host at construction. dac() reads the current entries, including
// writes made after the last retrace, which retraces.shown does not hold.
struct Pc {
  HeadlessHost host;
  Machine pc{host, DataFiles(".")};
  DacAtRetrace retraces;
  Pc() { host.addSink(&retraces); }
  const DacImage& dac() { return pc.vga().dac().entries(); }
};

// A store with the edge values: full 63, 0, 1, and mid values.
SavedPalette sampleStore() {
  SavedPalette s;
  // Entry i is (i % 64, 63 - i % 64, i * 7 % 64), so entry 10 is (10, 53, 6) and entry 255 is (63,
  // 0, 57). The pattern repeats every 64 entries.
  for (int i = 0; i < 256; ++i) {
    s.savedR[i] = static_cast<int16_t>(i % 64);
    s.savedG[i] = static_cast<int16_t>(63 - i % 64);
    s.savedB[i] = static_cast<int16_t>(i * 7 % 64);
  }
  // By the formula entry 0 would be (0, 63, 0); it is made white here. Entries 64, 128 and 192
  // still hold the zero components.
  s.savedR[0] = s.savedG[0] = s.savedB[0] = 63;
  return s;
}

// Narrows each component to 8 bits, so it suits only stores with DAC-sized values. The rotation
// test, whose values reach 2255, compares the arrays themselves.
DacImage imageOf(const SavedPalette& s) {
  DacImage image;
  for (int i = 0; i < 256; ++i) image[i] = {uint8_t(s.savedR[i]), uint8_t(s.savedG[i]), uint8_t(s.savedB[i])};
  return image;
}

DacImage uniform(uint8_t v) {
  DacImage image;
  image.fill({v, v, v});
  return image;
}

void putImage(Dac& dac, const DacImage& image) {
  for (int i = 0; i < 256; ++i) dac.setEntry(static_cast<uint8_t>(i), image[i]);
}

TEST(SavePalette, ReadsTheDacAndBlanksByMode) {
  struct Case {
    SaveMode mode;
    bool blanked;
    uint8_t blank;
  };
  const DacImage shown = imageOf(sampleStore());
  for (const Case c : {Case{SaveMode::BlankToBlack, true, 0}, Case{SaveMode::KeepShown, false, 0},
                       Case{SaveMode::BlankToWhite, true, 63}}) {
    Pc m;
    putImage(m.pc.vga().dac(), shown);
    SavedPalette store;
    savePalette(m.pc, store, c.mode);
    EXPECT_EQ(imageOf(store), shown) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(m.dac(), c.blanked ? uniform(c.blank) : shown) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(m.host.retraceCount(), 0) << "saving waits for nothing";
  }
}

TEST(SavePalette, BlanksEveryEntryWhateverTheWriteIndexWas) {
  Pc m;
  putImage(m.pc.vga().dac(), imageOf(sampleStore()));
  // Leaves the DAC one component into entry 200. Blanking must set its own start, or the leftover
  // 5 could end up in an entry.
  m.pc.vga().dac().setWriteIndex(200);
  m.pc.vga().dac().writeData(5);  // a component counter left mid-entry
  SavedPalette store;
  savePalette(m.pc, store, SaveMode::BlankToBlack);
  EXPECT_EQ(m.dac(), uniform(0));
}

// The two functions compute the image expected after the first and the last pass from the store;
// captureless lambdas and imageOf both convert to these pointers.
struct FadeCase {
  FadeMode mode;
  DacImage (*firstPass)(const SavedPalette&);
  DacImage (*lastPass)(const SavedPalette&);
};

TEST(FadePalette, FirstAndLastPassesOfEachMode) {
  const FadeCase cases[] = {
      {FadeMode::InFromBlack, [](const SavedPalette&) { return uniform(0); }, imageOf},
      {FadeMode::OutToBlack, imageOf, [](const SavedPalette&) { return uniform(0); }},
      {FadeMode::InFromWhite, [](const SavedPalette&) { return uniform(63); }, imageOf},
  };
  const SavedPalette store = sampleStore();
  for (const FadeCase& c : cases) {
    Pc m;
    // 17 everywhere matches neither black, white nor the store's image, so an untouched DAC cannot
    // be mistaken for pass 0.
    putImage(m.pc.vga().dac(), uniform(17));
    fadePalette(m.pc, store, c.mode);
    // Stops here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(m.retraces.shown.size(), 64u) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(m.host.retraceCount(), 64) << "mode " << static_cast<int>(c.mode);
    // Each pass writes after its retrace has begun: the retrace of pass 0
    // still shows the DAC as the fade found it, the next shows pass 0.
    EXPECT_EQ(m.retraces.shown[0], uniform(17)) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(m.retraces.shown[1], c.firstPass(store)) << "mode " << static_cast<int>(c.mode);
    // No retrace follows the last pass, so its result is read from the DAC and not from the list.
    EXPECT_EQ(m.dac(), c.lastPass(store)) << "mode " << static_cast<int>(c.mode);
  }
}

// Pass p runs at level 63 - p and is seen at shown[p + 1], so shown[k] has level 64 - k. A
// component shows what it has above the level, or 0: shown[14] is level 50, where 53 gives 3 and
// 10 gives 0.
TEST(FadePalette, InFromBlackLetsFullComponentsThroughOneLevelAtATime) {
  const SavedPalette store = sampleStore();
  Pc m;
  fadePalette(m.pc, store, FadeMode::InFromBlack);
  // Entry 0 is full white in the store; level n shows 63 - n.
  EXPECT_EQ(m.retraces.shown[2][0], (Entry{1, 1, 1}));  // second pass
  EXPECT_EQ(m.retraces.shown[63][0], (Entry{62, 62, 62}));
  // Entry 10 is (10, 53, 6): at level 50 only green shows, 3.
  EXPECT_EQ(m.retraces.shown[14][10], (Entry{0, 3, 0}));
}

// Here the level rises with the pass, so shown[k] has level k - 1. Components smaller than the
// level stop at 0, as the 1 in entry 1 does at level 1.
TEST(FadePalette, OutToBlackDropsEveryComponentByTheLevel) {
  const SavedPalette store = sampleStore();
  Pc m;
  fadePalette(m.pc, store, FadeMode::OutToBlack);
  EXPECT_EQ(m.retraces.shown[2][0], (Entry{62, 62, 62}));  // second pass, level 1
  EXPECT_EQ(m.retraces.shown[2][1], (Entry{0, 61, 6}));    // (1, 62, 7) less 1
  EXPECT_EQ(m.retraces.shown[63][0], (Entry{1, 1, 1}));    // level 62
}

// Each component shows the larger of itself and the level, which falls from 63 to 0; shown[54] is
// pass 53, level 10.
TEST(FadePalette, InFromWhiteKeepsFullComponentsAtEveryPass) {
  const SavedPalette store = sampleStore();
  Pc m;
  fadePalette(m.pc, store, FadeMode::InFromWhite);
  for (size_t pass = 1; pass < m.retraces.shown.size(); ++pass)
    ASSERT_EQ(m.retraces.shown[pass][0], (Entry{63, 63, 63})) << "pass " << pass - 1;
  // At level 10 entry 1 (1, 62, 7) shows (10, 62, 10).
  EXPECT_EQ(m.retraces.shown[54][1], (Entry{10, 62, 10}));
}

TEST(FadePalette, LeavesTheStoreAlone) {
  const SavedPalette store = sampleStore();
  SavedPalette copy = store;
  Pc m;
  for (FadeMode mode : {FadeMode::InFromBlack, FadeMode::OutToBlack, FadeMode::InFromWhite})
    fadePalette(m.pc, copy, mode);
  EXPECT_EQ(imageOf(copy), imageOf(store));
}

TEST(PaletteStep, LevelFrom63ShowsSixtyFirstAndZeroAtTheTwentyFirstFrame) {
  Pc m;
  SavedPalette store = sampleStore();
  int16_t level = 63;
  std::vector<int16_t> levels;
  for (int frame = 1; frame <= 24; ++frame) {
    // Lowers the level by 3 first, then writes each component as the larger of itself and the new
    // level. Frame 1 thus shows level 60, and frame 21 is the first at 0.
    writeFadedPalette(m.pc, store, level, 3);
    levels.push_back(level);
    if (frame == 1) {
      for (const Entry& e : m.dac())
        for (uint8_t c : e) ASSERT_GE(c, 60);
    }
    if (frame == 20) {
      // At level 3 components below 3 are still raised, such as entry 1's red, 1 shown as 3.
      EXPECT_NE(m.dac(), imageOf(store));
    }
    if (frame == 21) {
      EXPECT_EQ(m.dac(), imageOf(store));
    }
  }
  std::vector<int16_t> expected;
  // 60 down to 0 by threes is 21 values; the three zeros after them are frames 22 to 24, where the
  // level stays put.
  for (int l = 60; l >= 0; l -= 3) expected.push_back(static_cast<int16_t>(l));
  expected.insert(expected.end(), {0, 0, 0});
  EXPECT_EQ(levels, expected);
}

TEST(PaletteStep, LightensEachComponentToTheLevel) {
  Pc m;
  SavedPalette store = sampleStore();  // entry 1 is (1, 62, 7), entry 0 white
  int16_t level = 33;
  writeFadedPalette(m.pc, store, level, 3);
  EXPECT_EQ(level, 30);
  EXPECT_EQ(m.dac()[1], (Entry{30, 62, 30}));
  EXPECT_EQ(m.dac()[0], (Entry{63, 63, 63}));
  EXPECT_EQ(m.dac()[255], (Entry{63, 30, 57}));  // (63, 0, 57)
}

TEST(PaletteStep, LevelZeroWritesTheStoreFromEntryZero) {
  Pc m;
  m.pc.vga().dac().setWriteIndex(99);  // wherever the DAC was left
  m.pc.vga().dac().writeData(1);
  SavedPalette store = sampleStore();
  int16_t level = 0;
  writeFadedPalette(m.pc, store, level, 3);
  // The level stops at 0 and does not go on to -3.
  EXPECT_EQ(level, 0);
  EXPECT_EQ(m.dac(), imageOf(store));
  EXPECT_EQ(m.host.retraceCount(), 0);
}

TEST(PaletteStep, RotationMovesEveryEntryUpByOne) {
  SavedPalette store;
  for (int i = 0; i < 256; ++i) {
    // The three ranges do not overlap and no value repeats, so a misplaced entry or a swapped
    // component is noticed. Nothing here is written to the DAC, so values above 63 do no harm.
    store.savedR[i] = static_cast<int16_t>(i);
    store.savedG[i] = static_cast<int16_t>(1000 + i);
    store.savedB[i] = static_cast<int16_t>(2000 + i);
  }
  const SavedPalette before = store;
  rotateSavedPalette(store);
  for (int k = 0; k < 256; ++k) {
    // The entry one below, wrapping round: 0 takes from 255, 1 from 0.
    const int from = (k + 255) & 255;
    ASSERT_EQ(store.savedR[k], before.savedR[from]) << k;
    ASSERT_EQ(store.savedG[k], before.savedG[from]) << k;
    ASSERT_EQ(store.savedB[k], before.savedB[from]) << k;
  }
  // One rotation is already done, so these 255 make 256, a full turn. Every count short of that
  // must differ from the start.
  for (int i = 1; i < 256; ++i) {
    rotateSavedPalette(store);
    if (i < 255) {
      ASSERT_NE(store.savedR, before.savedR) << i + 1 << " rotations";
    }
  }
  EXPECT_EQ(store.savedR, before.savedR);
  EXPECT_EQ(store.savedG, before.savedG);
  EXPECT_EQ(store.savedB, before.savedB);
}

}  // namespace
}  // namespace vantrel
