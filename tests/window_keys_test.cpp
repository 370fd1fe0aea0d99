// SPDX-License-Identifier: GPL-2.0-or-later
// The window's keys on SDL's dummy drivers, with key presses pushed into
// SDL's event queue as a user would type them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/program_end.h"
#include "host/sdl/sdl_host.h"
#include "program/show_runner.h"
#include "show/end_screen.h"
#include "support/sdl_key_events.h"

namespace vantrel {
namespace {

// Held for a tenth of a second, as a finger does: the show reads the
// keyboard's last event, which must be the press for a while.
void press(SDL_Scancode scancode, SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    if (type == SDL_KEYUP) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    testing::pushKeyEvent(type, scancode, key);
  }
}

// Pauses, then presses Esc while paused; the end screen must follow and its
// closing text stay until a key. Should the show stay paused, the window is
// closed after ten seconds and the closing text is never printed.
TEST(WindowKeys, EscWhilePausedEndsTheShowAndTheClosingTextStaysUntilAKey) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto live = makeSdlHost(SdlHostSettings{false, 1, false, false, false, 100, {}});
  ShowRunner runner(
      *live, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
  SeekTarget start;
  start.scene = 1;
  start.phase = 9;
  std::atomic<bool> done = false, shown = false;
  std::atomic<int64_t> shownAtNs = 0;
  // Told of the phases the window shows: the keys are pressed from the first.
  struct Shown : PhaseWatcher {
    std::atomic<bool>& shown;
    std::atomic<int64_t>& at;
    Shown(std::atomic<bool>& s, std::atomic<int64_t>& a) : shown(s), at(a) {}
    void phaseStarted(int, int) override {
      if (!shown) at = std::chrono::steady_clock::now().time_since_epoch().count();
      shown = true;
    }
  } watcher(shown, shownAtNs);
  std::thread user([&done, &shown] {
    using namespace std::chrono_literals;
    while (!done && !shown) std::this_thread::sleep_for(10ms);
    const auto at = [&done](std::chrono::milliseconds when) {
      const auto until = std::chrono::steady_clock::now() + when;
      while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
      return !done;
    };
    if (at(300ms)) press(SDL_SCANCODE_P, SDLK_p);
    if (at(500ms)) press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    // The closing text takes 128 retraces (1.8 s) to come; it must still
    // stand a second after that.
    if (at(3500ms)) press(SDL_SCANCODE_RETURN, SDLK_RETURN);
    if (at(5000ms)) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  ::testing::internal::CaptureStdout();
  int status = -1;
  try {
    runner.play(start, "1.9", '6', [&watcher](Host&, AssembledShow&) -> PhaseWatcher* { return &watcher; });
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  const double seconds =
      static_cast<double>(std::chrono::steady_clock::now().time_since_epoch().count() - shownAtNs) * 1e-9;
  done = true;
  user.join();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find(kClosingLine), std::string::npos) << out;
  // From the first phase shown: ended by the key at 4.3 s, not before it
  // and not by the close at 9.3 s.
  EXPECT_GT(seconds, 4.2);
  EXPECT_LT(seconds, 8.0);
}

}  // namespace
}  // namespace vantrel
