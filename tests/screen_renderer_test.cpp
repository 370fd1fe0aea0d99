// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/screen_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/vga.h"
#include "host/picture/font.h"

namespace vantrel {
namespace {

// In the console font this character lights the whole cell, ninth column included because 0xDB
// lies in 0xC0..0xDF. Any point sampled inside the cell therefore shows the text colour.
constexpr uint8_t kFullBlock = 0xDB;
// The DAC entry each text colour shows after a mode set.
constexpr int kDacEntryOfColour[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Packs a pixel the way the renderer stores it, with opaque alpha in the top byte: argb(0, 0, 170)
// is 0xFF0000AA.
uint32_t argb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Rows are stored one after another, frame.width pixels each. Nothing here checks x and y, so they
// must lie inside the frame.
uint32_t at(const RgbFrame& frame, int x, int y) { return frame.pixels[static_cast<size_t>(y) * frame.width + x]; }

// Reads the DAC as it stands at the time of the call, so an entry must not change between the
// render and the comparison.
uint32_t shownAs(const Dac& dac, int entry) {
  const auto& e = dac.entries()[entry];
  return argb(expand6to8(e[0]), expand6to8(e[1]), expand6to8(e[2]));
}

// Every DAC entry a colour of its own, so a pixel tells which entry it shows.
void distinctDac(Dac& dac) {
  // Red and blue repeat every 64 entries and green tells the four quarters apart: entry 20 is {20,
  // 0, 43}, entry 84 is {20, 1, 43}. All components stay within the DAC's 0..63.
  for (int i = 0; i < 256; ++i) dac.setEntry(uint8_t(i), {uint8_t(i & 63), uint8_t(i >> 6), uint8_t(63 - (i & 63))});
}

TEST(GraphicsRender, IndicesGoThroughTheDacWithFullRange) {
  Vga vga;
  vga.setGraphicsMode();
  const uint8_t levels[] = {0, 21, 42, 63};
  // Green runs against red and blue, so a mixed-up component shows. Entry 11 gets {21, 42, 21},
  // and the 6-bit levels 0, 21, 42 and 63 must widen to 0, 85, 170 and 255.
  for (int i = 0; i < 4; ++i) vga.dac().setEntry(uint8_t(10 + i), {levels[i], levels[3 - i], levels[i]});
  uint8_t* fb = vga.frameBuffer();
  fb[0] = 10;
  fb[1] = 11;
  fb[320] = 12;                   // (0, 1)
  fb[Vga::kShownBytes - 1] = 13;  // (319, 199)
  RgbFrame out;
  renderScreen(vga.frame(), 0, out);
  // The size comes first because at() uses the width as its row stride.
  ASSERT_EQ(out.width, 320);
  ASSERT_EQ(out.height, 200);
  ASSERT_EQ(out.pixels.size(), 64000u);
  EXPECT_EQ(at(out, 0, 0), argb(0, 255, 0));
  EXPECT_EQ(at(out, 1, 0), argb(85, 170, 85));
  EXPECT_EQ(at(out, 0, 1), argb(170, 85, 170));
  EXPECT_EQ(at(out, 319, 199), argb(255, 0, 255));
}

TEST(GraphicsRender, FollowsTheDacOfEachCall) {
  Vga vga;
  vga.setGraphicsMode();
  vga.frameBuffer()[5] = 200;
  RgbFrame out;
  vga.dac().setEntry(200, {63, 0, 0});
  renderScreen(vga.frame(), 0, out);
  EXPECT_EQ(at(out, 5, 0), argb(255, 0, 0));
  // The pixel keeps index 200 and only the DAC entry changes, so the second render into the same
  // frame must look the colour up afresh.
  vga.dac().setEntry(200, {0, 0, 63});
  renderScreen(vga.frame(), 1, out);
  EXPECT_EQ(at(out, 5, 0), argb(0, 0, 255));
}

// A full block in each text colour, on a background in each of the 8 colours.
TEST(TextRender, ColoursGoThroughTheAttributePaletteIntoTheDac) {
  Vga vga;
  distinctDac(vga.dac());
  for (int n = 0; n < 16; ++n) {
    // Row 3 tests the low four bits of the attribute as text colour; the spaces in row 4 leave the
    // whole cell to the background in the high bits.
    vga.text().setCell(n, 3, {kFullBlock, uint8_t(n)});
    vga.text().setCell(n, 4, {' ', uint8_t(n << 4)});
  }
  RgbFrame out;
  renderScreen(vga.frame(), 0, out);
  ASSERT_EQ(out.width, 720);
  ASSERT_EQ(out.height, 400);
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    // Cells are 9x16, so this is the middle of column n in row 3. Colour 6, for example, must show
    // DAC entry 20 and colour 8 entry 56, not entries 6 and 8.
    EXPECT_EQ(at(out, n * 9 + 4, 3 * 16 + 8), shownAs(vga.dac(), kDacEntryOfColour[n]));
    // Bit 7 of the attribute is the blink bit, so only three bits are left for the background and
    // 8 to 15 are no background colours of their own.
    if (n < 8) {
      EXPECT_EQ(at(out, n * 9 + 4, 4 * 16 + 8), shownAs(vga.dac(), kDacEntryOfColour[n]));
    }
  }
}

TEST(TextRender, StandardPaletteAndFadesDarkenEveryColour) {
  Vga vga;  // text mode with the standard palette
  for (int n = 0; n < 16; ++n) vga.text().setCell(n, 0, {kFullBlock, uint8_t(n)});
  RgbFrame out;
  // These attributes have no blink bit, so the blocks stay lit at retrace 16, where the cursor is
  // hidden.
  renderScreen(vga.frame(), 16, out);
  EXPECT_EQ(at(out, 6 * 9 + 2, 2), argb(170, 85, 0));  // brown
  EXPECT_EQ(at(out, 8 * 9 + 2, 2), argb(85, 85, 85));  // dark grey
  EXPECT_EQ(at(out, 15 * 9 + 2, 2), argb(255, 255, 255));

  // Half way down a fade: every component 21 lower, floored at 0.
  Dac& dac = vga.dac();
  // A copy, because the loop below overwrites the entries and the expected colours are worked out
  // from the old ones.
  std::array<Dac::Entry, 256> before = dac.entries();
  for (int i = 0; i < 256; ++i) {
    Dac::Entry e = before[i];
    // The subtraction is done in int, so a component below 21 goes negative and is floored instead
    // of wrapping. Brown goes from {42, 21, 0} to {21, 0, 0}.
    for (auto& c : e) c = uint8_t(std::max(c - 21, 0));
    dac.setEntry(uint8_t(i), e);
  }
  renderScreen(vga.frame(), 16, out);
  for (int n = 0; n < 16; ++n) {
    const Dac::Entry& e = before[kDacEntryOfColour[n]];
    EXPECT_EQ(at(out, n * 9 + 2, 2),
              argb(expand6to8(uint8_t(std::max(e[0] - 21, 0))), expand6to8(uint8_t(std::max(e[1] - 21, 0))),
                   expand6to8(uint8_t(std::max(e[2] - 21, 0)))))
        << "colour " << n;
  }

  // At the end of the fade the whole frame must be black, yet still with opaque alpha, since
  // argb() sets it.
  for (int i = 0; i < 256; ++i) dac.setEntry(uint8_t(i), {0, 0, 0});
  renderScreen(vga.frame(), 16, out);
  EXPECT_TRUE(std::all_of(out.pixels.begin(), out.pixels.end(), [](uint32_t p) { return p == argb(0, 0, 0); }));
}

// Column 9 of a cell repeats column 8 for 0xC0..0xDF and is background for
// every other character.
TEST(TextRender, NinthColumnRule) {
  struct Case {
    uint8_t character;
    bool repeats;
  };
  // 0xC0 and 0xDF are the two ends of the repeating range; the characters that must not repeat lie
  // on both sides of it.
  const Case cases[] = {{0x08, false}, {0xB2, false}, {0xC0, true}, {0xC4, true},
                        {0xDB, true},  {0xDF, true},  {0xF4, false}};
  const Font& font = consoleFont();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.character));
    const Glyph& glyph = font[c.character];
    // Only glyphs with a lit eighth column tell the rule apart.
    ASSERT_TRUE(std::any_of(glyph.begin(), glyph.end(), [](uint8_t line) { return line & 1; }));
    Vga vga;
    // This cell starts at x = 711, so its ninth column is x = 719, the last of the frame.
    vga.text().setCell(79, 24, {c.character, 0x1E});  // yellow on blue, bottom right
    RgbFrame out;
    renderScreen(vga.frame(), 16, out);
    const uint32_t yellow = argb(255, 255, 85), blue = argb(0, 0, 170);
    for (int line = 0; line < 16; ++line) {
      const int y = 24 * 16 + line;
      // Bit 0 of a glyph line is its rightmost stored column, the eighth; the ninth has no bit in
      // the font and must be derived.
      const bool eighthLit = glyph[line] & 1;
      EXPECT_EQ(at(out, 79 * 9 + 7, y), eighthLit ? yellow : blue);
      EXPECT_EQ(at(out, 79 * 9 + 8, y), c.repeats && eighthLit ? yellow : blue) << "line " << line;
    }
  }
}

TEST(TextRender, BlinkingCellsShowBackgroundEvery16Frames) {
  Vga vga;
  vga.text().setCell(10, 5, {kFullBlock, 0x8F});  // blinking white on black
  vga.text().setCell(11, 5, {kFullBlock, 0x0F});  // steady white
  vga.text().setCell(12, 5, {' ', 0x9F});         // blink bit: background blue, not light blue
  const uint32_t white = argb(255, 255, 255), black = argb(0, 0, 0);
  struct Case {
    int64_t retrace;
    bool shown;
  };
  // The text shows while retrace / 16 is even: 15 / 16 is 0, 16 / 16 is 1, and 1008 / 16 is 63, so
  // hidden.
  for (Case c : {Case{0, true}, {15, true}, {16, false}, {31, false}, {32, true}, {1008, false}}) {
    SCOPED_TRACE(c.retrace);
    RgbFrame out;
    renderScreen(vga.frame(), c.retrace, out);
    EXPECT_EQ(at(out, 10 * 9 + 3, 5 * 16 + 3), c.shown ? white : black);
    EXPECT_EQ(at(out, 11 * 9 + 3, 5 * 16 + 3), white);
    // 0x9F is the blink bit, background 1 and text colour 15. A space has no lit pixels, so the
    // cell stays blue in both halves of the blink.
    EXPECT_EQ(at(out, 12 * 9 + 3, 5 * 16 + 3), argb(0, 0, 170));
  }
}

TEST(TextRender, CursorOnLines13And14BlinksWithTheText) {
  Vga vga;
  vga.printLine("ok");  // cursor to the start of row 1, a blank grey-on-black cell
  ASSERT_EQ(vga.text().cursorRow(), 1);
  const uint32_t grey = argb(170, 170, 170), black = argb(0, 0, 0);
  RgbFrame out;
  // Retrace 3 is in the visible half of the blink. Row 1 starts at y = 16, which puts the cursor
  // on y = 29 and 30.
  renderScreen(vga.frame(), 3, out);
  for (int line = 0; line < 16; ++line) {
    const bool cursor = line == 13 || line == 14;
    EXPECT_EQ(at(out, 4, 16 + line), cursor ? grey : black) << "line " << line;
  }
  EXPECT_EQ(at(out, 9 + 4, 16 + 13), black);  // only the cursor's cell
  // 20 / 16 is 1, the hidden half, so the cursor line falls back to the cell's background.
  renderScreen(vga.frame(), 20, out);
  EXPECT_EQ(at(out, 4, 16 + 13), black);
}

TEST(AspectFrame, GraphicsPixelsBecome5x6Blocks) {
  Vga vga;
  vga.setGraphicsMode();
  distinctDac(vga.dac());
  // Neighbours in a row differ by 7 and neighbours in a column by 205 (modulo 256), so a block
  // boundary that is one pixel off shows up as a mismatch.
  for (int i = 0; i < Vga::kShownBytes; ++i) vga.frameBuffer()[i] = uint8_t(i * 7 + i / 320 * 13);
  RgbFrame small, big;
  renderScreen(vga.frame(), 0, small);
  renderAspectFrame(vga.frame(), 0, big);
  ASSERT_EQ(big.width, 1600);
  ASSERT_EQ(big.height, 1200);
  // Counted into one number, so a wrong frame gives one failure and not up to 1,920,000.
  int mismatches = 0;
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x) mismatches += at(big, x, y) != at(small, x / 5, y / 6);
  EXPECT_EQ(mismatches, 0);
}

TEST(AspectFrame, TextFillsTheSame4To3Frame) {
  Vga vga;
  vga.text().setCell(0, 0, {kFullBlock, 0x0F});
  vga.text().setCell(79, 24, {kFullBlock, 0x0E});
  RgbFrame out;
  renderAspectFrame(vga.frame(), 16, out);  // cursor off
  ASSERT_EQ(out.width, 1600);
  ASSERT_EQ(out.height, 1200);
  const uint32_t white = argb(255, 255, 255), yellow = argb(255, 255, 85), black = argb(0, 0, 0);
  // A 9x16 cell is 20x48 in the frame.
  EXPECT_EQ(at(out, 0, 0), white);
  EXPECT_EQ(at(out, 19, 47), white);
  EXPECT_EQ(at(out, 20, 0), black);
  EXPECT_EQ(at(out, 0, 48), black);
  // Column 79 starts at 79 * 20 = 1580 and row 24 at 24 * 48 = 1152. The black points below lie
  // one pixel to the left of the cell and one above it.
  EXPECT_EQ(at(out, 1580, 1152), yellow);
  EXPECT_EQ(at(out, 1599, 1199), yellow);
  EXPECT_EQ(at(out, 1579, 1199), black);
  EXPECT_EQ(at(out, 1599, 1151), black);
}

}  // namespace
}  // namespace vantrel
