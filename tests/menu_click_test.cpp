// SPDX-License-Identifier: GPL-2.0-or-later
// A click on a line of the sound-device menu answers it with that line's
// key, as a tap does on the page: the lines' rows, and a person clicking
// the last line in the window, after which the show begins.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/sdl/menu_lines.h"
#include "support/command_output.h"
#include "support/program_runs.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

TEST(MenuLines, EachLineIsItsKeyAndNothingElseIsAKey) {
  struct Case {
    int row;
    std::optional<char> key;
  };
  const Case cases[] = {{0, std::nullopt}, {81, std::nullopt}, {82, '1'},  {97, '1'},           {98, '2'},
                        {130, '4'},        {162, '6'},         {177, '6'}, {178, std::nullopt}, {199, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(menuKeyAt({160, c.row}), c.key) << "row " << c.row;
    EXPECT_EQ(menuKeyAt({0, c.row}), c.key) << "row " << c.row << " at the left edge";
  }
}

TEST(MenuLines, AClickOnALineInTheWindowAnswersTheMenu) {
  const testing::VirtualDisplay display;
  ASSERT_TRUE(display.display()) << "Xvfb did not start";
  const auto dir = testing::freshDir("menu_click", "window");
  const testing::Launch launch = testing::windowLaunch(*display.display(), dir);
  testing::RunningProgram program(launch, {"--no-warning", "--scale", "2", "--trace"}, dir);
  // A 640x480 window: picture row r is window row 2.4 r; the middle of the
  // last line (rows 162 to 177) is row 170. Clicks on the title's text
  // screen do nothing, so the click comes again until the menu takes it,
  // a second apart: two quick ones would be a double-click, fullscreen.
  const std::string click =
      "DISPLAY=" + *display.display() +
      " xdotool search --sync --name '^Vantrel' mousemove --window %1 320 408 click 1 2>/dev/null";
  bool began = false;
  for (const auto until = std::chrono::steady_clock::now() + 60s;
       !began && program.running() && std::chrono::steady_clock::now() < until;) {
    testing::commandOutput(click);
    std::this_thread::sleep_for(1s);
    began = program.errorsSoFar().find("scene 1 phase 1 ") != std::string::npos;
  }
  EXPECT_TRUE(began) << program.errorsSoFar();
  program.signal(SIGTERM);
  const testing::ProgramRun run = program.wait();
  EXPECT_EQ(run.out.find("A sound card is required"), std::string::npos) << "the click declined the menu";
}

}  // namespace
}  // namespace vantrel
