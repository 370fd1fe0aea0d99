// SPDX-License-Identifier: GPL-2.0-or-later
// The window's media-player reflexes as a person uses them, on an X server
// with xdotool's keys and buttons: a right-click pauses and resumes, "."
// while playing pauses, the wheel steps to the next phase and back (seen
// in the trace, which a paused show cannot move by itself), and Q quits.
// (F, like F11, is the key table's: an X server without a window manager
// gives a window no fullscreen to see.)
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/command_output.h"
#include "support/program_runs.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

class Window {
 public:
  explicit Window(const std::string& display) : display_(display) {}

  // xdotool on the program's window: "click 3", "key period", "getwindowname".
  std::string xdotool(const std::string& command) const {
    return testing::commandOutput("DISPLAY=" + display_ +
                                  " xdotool search --sync --name '^Vantrel' windowfocus --sync " + command +
                                  " 2>/dev/null");
  }
  std::string title() const {
    std::string name = xdotool("getwindowname");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

 private:
  std::string display_;
};

// Waits up to a minute for `done`, however loaded the machine.
bool eventually(const std::function<bool()>& done) {
  for (const auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(WindowReflexes, RightClickPeriodWheelAndQuit) {
  const testing::VirtualDisplay display;
  ASSERT_TRUE(display.display()) << "Xvfb did not start";
  const Window window(*display.display());
  const auto dir = testing::freshDir("window_reflexes", "person");
  const testing::Launch launch = testing::windowLaunch(*display.display(), dir);
  testing::RunningProgram program(launch,
                                  {"--device", "6", "--no-warning", "--scale", "2", "--trace", "--start", "3.5"}, dir);
  const auto traced = [&](const std::string& phase) { return count(program.errorsSoFar(), phase + " "); };
  ASSERT_TRUE(eventually([&] { return traced("scene 3 phase 5") == 1; })) << program.errorsSoFar();
  ASSERT_TRUE(eventually([&] { return window.title() == "Vantrel"; })) << window.title();

  window.xdotool("mousemove --window %1 100 100 click 3");
  EXPECT_TRUE(eventually([&] { return window.title() == "Vantrel (paused)"; })) << "right-click did not pause";
  window.xdotool("click 3");
  EXPECT_TRUE(eventually([&] { return window.title() == "Vantrel"; })) << "right-click did not resume";

  window.xdotool("key period");
  EXPECT_TRUE(eventually([&] { return window.title() == "Vantrel (paused)"; })) << "'.' did not pause";

  // Paused, nothing begins by itself: the next phase comes from the wheel.
  const size_t sixth = traced("scene 3 phase 6");
  window.xdotool("click 4");
  EXPECT_TRUE(eventually([&] { return traced("scene 3 phase 6") == sixth + 1; })) << program.errorsSoFar();
  window.xdotool("click 5");
  EXPECT_TRUE(eventually([&] { return traced("scene 3 phase 5") == 2; })) << program.errorsSoFar();
  EXPECT_EQ(window.title(), "Vantrel (paused)") << "a seek by the wheel let the show run on";

  window.xdotool("key q");
  EXPECT_TRUE(eventually([&] { return !program.running(); }));
  program.signal(SIGKILL);
  const testing::ProgramRun run = program.wait();
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
}  // namespace vantrel
