// SPDX-License-Identifier: GPL-2.0-or-later
// The window under Xvfb on a machine kept busy by a CPU hog per core, used
// as a person would: a wait at the menu, on to scene 2, then pauses at ten
// moments, an F12 screenshot in each. Every screenshot, reduced to the show's 320x200, is
// the picture the headless program dumps for the retrace the window names.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/program_runs.h"
#include "support/test_scratch.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One process spinning on each core until the object goes.
class CpuHogs {
 public:
  CpuHogs() {
    for (long core = 0; core < ::sysconf(_SC_NPROCESSORS_ONLN); ++core) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // Gone with the test, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        volatile unsigned spin = 0;
        while (true) spin = static_cast<unsigned>(spin) + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~CpuHogs() {
    for (pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }
  CpuHogs(const CpuHogs&) = delete;
  CpuHogs& operator=(const CpuHogs&) = delete;
  size_t count() const { return pids_.size(); }

 private:
  std::vector<pid_t> pids_;
};

// A PNG's pixels as 0xAARRGGBB words; empty when it cannot be read.
std::vector<uint32_t> readPng(const fs::path& file, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint32_t> pixels;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return pixels;
  image.format = PNG_FORMAT_BGRA;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

// How many of the 64,000 pixels differ between a 1600x1200 screenshot
// (each pixel a 5x6 block) and a 320x200 dump; -1 when either is unreadable.
long pixelsDiffering(const fs::path& screenshot, const fs::path& dump) {
  int sw = 0, sh = 0, dw = 0, dh = 0;
  const std::vector<uint32_t> shot = readPng(screenshot, sw, sh);
  const std::vector<uint32_t> dumped = readPng(dump, dw, dh);
  if (shot.empty() || dumped.empty() || sw != 1600 || sh != 1200 || dw != 320 || dh != 200) return -1;
  long differing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      differing += shot[static_cast<size_t>((6 * y + 3) * sw + 5 * x + 2)] != dumped[static_cast<size_t>(y * dw + x)];
  return differing;
}

TEST(WindowPause, OnABusyMachineEachPauseShowsTheRetraceItNames) {
  testing::VirtualDisplay display;
  ASSERT_TRUE(display.display()) << "Xvfb did not start";
  const fs::path dir = testing::freshDir("window_pause", "busy_machine");
  testing::Launch launch = testing::programLaunch();
  launch.environment = {{"DISPLAY", *display.display()}, {"SDL_AUDIODRIVER", "dummy"}};
  launch.workingDir = dir;
  testing::ProgramRun run;
  {
    const CpuHogs hogs;
    ASSERT_GT(hogs.count(), 0u);
    testing::RunningProgram window(launch, {"--no-warning", "--scale", "3"}, dir);
    // A person reads the menu first.
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(display.pressKeyInWindow("1"));
    // Past scene 1's waiting passes, where no retrace hands over a picture
    // (see NOT-BUGS): to scene 2, once the menu has faded and the show
    // takes the seek keys.
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(display.pressKeyInWindow("Next"));
    constexpr int kPauses = 10;
    for (int i = 0; i < kPauses; ++i) {
      // Moments spread over the first scenes, a few seconds apart.
      std::this_thread::sleep_for(1500ms + 300ms * i);
      ASSERT_TRUE(display.pressKeyInWindow("p"));
      std::this_thread::sleep_for(1s);
      ASSERT_TRUE(display.pressKeyInWindow("F12"));
      std::this_thread::sleep_for(500ms);
      ASSERT_TRUE(display.pressKeyInWindow("p"));
    }
    ASSERT_TRUE(display.pressKeyInWindow("q"));
    run = window.wait();
  }
  ASSERT_EQ(run.status, 0) << run.err;
  // "vantrel: screenshot vantrel-0001.png, retrace 3412"
  std::map<std::string, long> named;
  for (const std::string& line : testing::linesOf(run.err)) {
    char file[32];
    long retrace = -1;
    if (std::sscanf(line.c_str(), "vantrel: screenshot %31[^,], retrace %ld", file, &retrace) == 2)
      named[file] = retrace;
  }
  ASSERT_EQ(named.size(), 10u) << run.err;
  for (const auto& [file, retrace] : named) {
    SCOPED_TRACE(file + " names retrace " + std::to_string(retrace));
    // Scene 2 begins at retrace 1985.
    EXPECT_GT(retrace, 1985);
    const fs::path dumps = dir / ("dump-" + std::to_string(retrace));
    ASSERT_EQ(
        testing::runProgram({"--headless", "--dump", dumps.string(), "--frames", std::to_string(retrace)}, dir).status,
        0);
    char dumpName[32];
    std::snprintf(dumpName, sizeof dumpName, "frame-%06ld.png", retrace);
    EXPECT_EQ(pixelsDiffering(dir / file, dumps / dumpName), 0);
  }
}

}  // namespace
}  // namespace vantrel
