// SPDX-License-Identifier: GPL-2.0-or-later
// The 80x25 text screen: print line at the cursor, scrolling at the bottom,
// clear; and the adapter's text-mode services around it.
#include "display/text_screen.h"

#include <gtest/gtest.h>

#include "display/vga.h"

namespace vantrel {
namespace {

// Reads one row back as the tests compare it: characters only, so a check on colour has to go to
// the cell itself, and blanks at the end of a row don't show.
std::string rowText(const TextScreen& screen, int row) {
  std::string text;
  for (int c = 0; c < TextScreen::kColumns; ++c) text += static_cast<char>(screen.cell(c, row).character);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is ""
  // rather than 80 spaces.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextScreen, PrintLineWritesAtTheCursorAndMovesToTheNextLine) {
  TextScreen screen;
  screen.printLine("Hello");
  screen.printLine("");
  screen.printLine("World");
  EXPECT_EQ(rowText(screen, 0), "Hello");
  EXPECT_EQ(rowText(screen, 1), "");
  EXPECT_EQ(rowText(screen, 2), "World");
  EXPECT_EQ(screen.cursorColumn(), 0);
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cell(0, 0).attribute, TextScreen::kDefaultAttribute);
}

TEST(TextScreen, BytesAreKeptAsCharacterCodes) {
  TextScreen screen;
  screen.printLine("\xC9\xCD\xBB");  // box drawing in CP437
  // The code must compare as 0xC9 (201); held as a signed char it would read as -55 and fail here.
  EXPECT_EQ(screen.cell(0, 0).character, 0xC9);
  EXPECT_EQ(screen.cell(2, 0).character, 0xBB);
}

TEST(TextScreen, LongLineWrapsToTheNextRow) {
  TextScreen screen;
  screen.printLine(std::string(80, 'a') + "bc");
  EXPECT_EQ(rowText(screen, 0), std::string(80, 'a'));
  EXPECT_EQ(rowText(screen, 1), "bc");
  // One call used two rows: the wrap took the cursor to row 1 and the line's own end took it to
  // row 2.
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST(TextScreen, ScrollsUpAtTheBottom) {
  TextScreen screen;
  for (int i = 0; i < 27; ++i) screen.printLine("line " + std::to_string(i));
  // 27 lines on 25 rows, each ending with a new line: three scrolled away.
  EXPECT_EQ(rowText(screen, 0), "line 3");
  EXPECT_EQ(rowText(screen, 23), "line 26");
  EXPECT_EQ(rowText(screen, 24), "");
  EXPECT_EQ(screen.cell(0, 24).attribute, TextScreen::kDefaultAttribute);
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 0);
}

TEST(TextScreen, ClearBlanksAndHomesTheCursor) {
  TextScreen screen;
  for (int i = 0; i < 30; ++i) screen.printLine("xxxxxxxx");
  // Printed text has the default attribute, so without this odd cell in the last corner a clear
  // that reset characters only, or stopped short, could still pass.
  screen.setCell(79, 24, {'#', 0x4F});
  screen.clear();
  for (int r = 0; r < TextScreen::kRows; ++r)
    for (int c = 0; c < TextScreen::kColumns; ++c) {
      // ASSERT rather than EXPECT, so a broken clear reports its first bad cell and not up to
      // 2,000 of them.
      ASSERT_EQ(screen.cell(c, r).character, ' ') << c << "," << r;
      ASSERT_EQ(screen.cell(c, r).attribute, TextScreen::kDefaultAttribute) << c << "," << r;
    }
  EXPECT_EQ(screen.cursorColumn(), 0);
  EXPECT_EQ(screen.cursorRow(), 0);
  screen.printLine("top");
  EXPECT_EQ(rowText(screen, 0), "top");
}

TEST(Adapter, TextModeStartsBlankAndGraphicsModeClearsTheWindow) {
  Vga vga;
  EXPECT_EQ(vga.mode(), VideoMode::Text);
  // Text for the later return to text mode to wipe: the mode change itself must blank the screen
  // and home the cursor.
  vga.text().printLine("left over");
  vga.setGraphicsMode();
  EXPECT_EQ(vga.mode(), VideoMode::Graphics);
  for (int i = 0; i < Vga::kWindowBytes; ++i) ASSERT_EQ(vga.frameBuffer()[i], 0) << i;
  vga.setTextMode();
  EXPECT_EQ(vga.mode(), VideoMode::Text);
  EXPECT_EQ(rowText(vga.text(), 0), "");
  EXPECT_EQ(vga.text().cursorRow(), 0);
}

TEST(Adapter, ClearFrameBufferLeavesTheUnshownPart) {
  Vga vga;
  vga.setGraphicsMode();
  // A value other than 0 over the whole window tells cleared bytes from untouched ones.
  std::fill_n(vga.frameBuffer(), Vga::kWindowBytes, uint8_t(9));
  vga.clearFrameBuffer();
  EXPECT_EQ(vga.frameBuffer()[0], 0);
  // The edge is checked from both sides: 320 x 200 = 64,000 shown bytes, so 63999 is the last one
  // cleared and 64000 the first one kept.
  EXPECT_EQ(vga.frameBuffer()[63999], 0);
  EXPECT_EQ(vga.frameBuffer()[64000], 9);
  EXPECT_EQ(vga.frameBuffer()[65535], 9);
}

TEST(Adapter, PrintLineAlsoGoesToStandardOutput) {
  Vga vga;
  ::testing::internal::CaptureStdout();
  vga.printLine("Sound device not chosen.");
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The line end is added on standard output only; on the screen it is a cursor move.
  EXPECT_EQ(out, "Sound device not chosen.\n");
  EXPECT_EQ(rowText(vga.text(), 0), "Sound device not chosen.");
}

// Lines printed unechoed (a run replayed unseen) reach standard output
// when the echo comes back while their text screen is still shown, and
// never once that screen has gone.
TEST(Adapter, LinesPrintedUnechoedAreEchoedWhileTheirScreenStands) {
  // `between` runs after two lines were printed with the echo off; `echoed` is what turning the
  // echo on must then release.
  struct Case {
    const char* name;
    void (*between)(Vga&);
    const char* echoed;
  };
  const Case cases[] = {
      {"the text screen still shown", [](Vga&) {}, "one\ntwo\n"},
      {"cleared", [](Vga& vga) { vga.clearTextScreen(); }, ""},
      {"graphics mode set", [](Vga& vga) { vga.setGraphicsMode(); }, ""},
      {"text mode set again", [](Vga& vga) { vga.setTextMode(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new adapter for each case, so no held lines carry over from the case before.
    Vga vga;
    ::testing::internal::CaptureStdout();
    vga.setEcho(false);
    vga.printLine("one");
    vga.printLine("two");
    c.between(vga);
    // This capture must end before the next starts, as GoogleTest allows one at a time; splitting
    // them shows which output came before the echo returned.
    const std::string whileOff = ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    vga.setEcho(true);
    vga.setEcho(true);  // once only
    vga.printLine("three");
    EXPECT_EQ(whileOff, "");
    // Held lines come first and in order: "one\ntwo\nthree\n" in the first case, just "three\n" in
    // the others, where the echo works again but the held lines are gone.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(c.echoed) + "three\n");
  }
}

}  // namespace
}  // namespace vantrel
