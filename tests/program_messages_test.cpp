// SPDX-License-Identifier: GPL-2.0-or-later
// What the program says, as a table: the arguments and where it runs, the
// line it shows first (or last, for the show's own text) and its status.
// Libraries' own chatter never reaches standard error: only the
// program's lines do.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "program/help_text.h"
#include "support/program_runs.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

using testing::linesOf;

// Selects the environment given to the child process. Headless rows keep the default one, so they
// depend on their own arguments to avoid a window.
enum class Where {
  Headless,   // no window is asked for
  NoDisplay,  // no X or Wayland display at all
  Window,     // an X server of 1280x1024, and an ALSA with no device
};
enum class Line { FirstOut, LastOut, FirstErr };

// One row is one run of the program. Only one line of one stream is compared with the text, so
// checking both streams of the same command takes two rows, as with --device 1.
struct MessageCase {
  std::vector<std::string> args;  // "@EMPTY@" stands for an empty folder
  Where where;
  Line line;
  std::string text;
  // An exact count, not a minimum. An unknown option gives its message plus the usage, 1 +
  // usageLines, while --study without a picture also exits with 2 but prints a single line.
  size_t errLines;  // how many lines standard error has in all
  int status;
};

// Empty text gives an empty string, because front() on an empty vector is undefined.
std::string firstLine(const std::string& text) {
  const auto lines = linesOf(text);
  return lines.empty() ? "" : lines.front();
}

// The X server is started once for the suite and shared by the window rows. It is released in
// TearDownTestSuite rather than left to static destruction at exit.
class ProgramMessages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = std::make_unique<testing::VirtualDisplay>(); }
  static void TearDownTestSuite() { display_.reset(); }
  static std::unique_ptr<testing::VirtualDisplay> display_;
};
std::unique_ptr<testing::VirtualDisplay> ProgramMessages::display_;

TEST_F(ProgramMessages, Table) {
  const auto dir = testing::freshDir("program_messages", "table");
  const auto empty = dir / "empty";
  std::filesystem::create_directories(empty);
  // An ALSA configuration without a single device: opening "default" fails
  // after the library has printed its complaints.
  const auto alsaConfig = dir / "alsa.conf";
  // The temporary stream closes at the end of this statement, so the file exists before any
  // program is started with it.
  std::ofstream(alsaConfig) << "";
  // Counted from the program's own usage text, so the expected totals follow when lines are added
  // to it.
  const size_t usageLines = linesOf(usageLine()).size();

  // The two --scale rows belong together: 16 is lowered to 4 with one line on standard error,
  // while 4 itself is accepted with none.
  const MessageCase cases[] = {
      {{"--help"}, Where::Headless, Line::FirstOut, firstLine(usageLine()), 0, 0},
      {{"--version"}, Where::Headless, Line::FirstOut, "vantrel " VANTREL_VERSION, 0, 0},
      {{"--bogus"}, Where::Headless, Line::FirstErr, "vantrel: unknown option --bogus", 1 + usageLines, 2},
      {{"--scale", "0"},
       Where::Headless,
       Line::FirstErr,
       "vantrel: bad value for --scale: '0' (1 to 16)",
       1 + usageLines,
       2},
      {{"--device"}, Where::Headless, Line::FirstErr, "vantrel: --device needs a value", 1 + usageLines, 2},
      {{"--headless", "--data", "@EMPTY@"},
       Where::Headless,
       Line::FirstErr,
       "vantrel: Vantrel.004: File not found (searched " + empty.string() + ")",
       1,
       1},
      {{"-headless", "--headless", "--device", "9"},
       Where::Headless,
       Line::FirstErr,
       "vantrel: '-headless' is passed to the show; the option is --headless",
       1,
       1},
      {{"--headless", "-record", "x.mkv", "--device", "9"},
       Where::Headless,
       Line::FirstErr,
       "vantrel: '-record' is passed to the show; the option is --record",
       1,
       1},
      {{"--headless", "--device", "9"},
       Where::Headless,
       Line::LastOut,
       "A sound card is required for this demo...",
       0,
       1},
      {{"--headless", "--study"},
       Where::Headless,
       Line::FirstErr,
       "vantrel: --study needs the window, --record or --dump",
       1,
       2},
      {{"--record", "x.mkv", "--study", "--size", "native"},
       Where::Headless,
       Line::FirstErr,
       "vantrel: --study needs square pixels: --size 1920x1080 (its default), 3840x2160, 1600x1200, 1080p or 2160p",
       1,
       2},
      {{"--headless", "--dump", "d", "--study", "--size", "1280x800"},
       Where::Headless,
       Line::FirstErr,
       "vantrel: --study needs square pixels: --size 1920x1080 (its default), 3840x2160, 1600x1200, 1080p or 2160p",
       1,
       2},
      {{"--record", "x.mkv", "--size", "3840x2160"},
       Where::Headless,
       Line::FirstErr,
       "vantrel: --size 1920x1080 and 3840x2160 hold the study view beside the picture: they need --study",
       1,
       2},
      {{}, Where::NoDisplay, Line::FirstErr, "vantrel: cannot open a window (no display found); try --headless", 1, 1},
      {{"--scale", "16", "--device", "9", "--no-warning"},
       Where::Window,
       Line::FirstErr,
       "vantrel: --scale 16 does not fit the 1280x1024 desktop; using --scale 4",
       1,
       1},
      {{"--scale", "4", "--device", "9", "--no-warning"},
       Where::Window,
       Line::LastOut,
       "A sound card is required for this demo...",
       0,
       1},
      {{"--device", "1", "--no-warning"}, Where::Window, Line::LastOut, "Sound device does not respond", 1, 1},
      {{"--device", "1", "--no-warning"},
       Where::Window,
       Line::FirstErr,
       "vantrel: To play it with no sound device, press 6 at the menu or use --device 6.",
       1,
       1},
  };
  for (const MessageCase& c : cases) {
    std::string shown;
    std::vector<std::string> args;
    // The real folder goes to the program, but the failure text keeps the placeholder, so a
    // failing row can be found in the table by its arguments.
    for (const std::string& a : c.args) {
      args.push_back(a == "@EMPTY@" ? empty.string() : a);
      shown += a + " ";
    }
    // Made anew for each row, so the environment of a window row does not carry over to the next.
    // Relative names such as x.mkv resolve inside the scratch folder.
    testing::Launch launch;
    launch.workingDir = dir;
    // XDG_RUNTIME_DIR is among them because a Wayland client without WAYLAND_DISPLAY still tries
    // the default socket name in that folder.
    if (c.where == Where::NoDisplay)
      launch.environment = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"XDG_RUNTIME_DIR", {}}, {"SDL_VIDEODRIVER", {}}};
    if (c.where == Where::Window) {
      // Must come before the dereference below. Without a server the row is reported as failed and
      // skipped, and the remaining rows still run.
      if (!display_->display()) {
        ADD_FAILURE() << "Xvfb did not start; " << shown;
        continue;
      }
      // Both SDL drivers are named so that SDL does not choose another backend, and ALSA reads the
      // empty configuration instead of the machine's.
      launch.environment = {{"DISPLAY", *display_->display()},
                            {"WAYLAND_DISPLAY", {}},
                            {"SDL_VIDEODRIVER", "x11"},
                            {"SDL_AUDIODRIVER", "alsa"},
                            {"ALSA_CONFIG_PATH", alsaConfig.string()}};
    }
    testing::RunningProgram program(launch, args, dir);
    // A window shows the show's message until a key: the key comes once
    // the message has been on the terminal for a second, as a person's.
    if (c.where == Where::Window) {
      using namespace std::chrono_literals;
      const auto until = std::chrono::steady_clock::now() + 60s;
      // Reads the output afresh at each call and looks only at its last line, so text printed
      // earlier does not end the wait.
      const auto messageShown = [&program] {
        const auto out = linesOf(program.outputSoFar());
        return !out.empty() && (out.back() == "A sound card is required for this demo..." ||
                                out.back() == "Sound device does not respond");
      };
      // Ends on the message, on the program's exit or after 60 s. The last two are not reported
      // here but show up in the checks that follow.
      while (program.running() && !messageShown() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
      std::this_thread::sleep_for(1s);
      // Still running after the extra second shows that the message does not close by itself.
      // These checks do not stop the test, so wait() is reached and the row's output is still
      // compared.
      EXPECT_TRUE(program.running()) << "the window did not wait for a key; " << shown;
      EXPECT_TRUE(display_->pressKeyInWindow("Return")) << shown;
    }
    const testing::ProgramRun run = program.wait();
    const auto out = linesOf(run.out), err = linesOf(run.err);
    // Stays empty when the chosen stream has no lines, so a row that expects text fails in the
    // comparison instead of reading from an empty vector.
    std::string line;
    if (c.line == Line::FirstOut && !out.empty()) line = out.front();
    if (c.line == Line::LastOut && !out.empty()) line = out.back();
    if (c.line == Line::FirstErr && !err.empty()) line = err.front();
    EXPECT_EQ(line, c.text) << shown;
    // This count is what catches library chatter: with --device 1 ALSA fails to open its device,
    // yet exactly one line may appear.
    EXPECT_EQ(err.size(), c.errLines) << shown << "\n" << run.err;
    EXPECT_EQ(run.status, c.status) << shown;
  }
}

}  // namespace
}  // namespace vantrel
