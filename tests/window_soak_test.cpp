// SPDX-License-Identifier: GPL-2.0-or-later
// The window under Xvfb, played with by a seeded random person: the port's
// keys (the key list, the study view, the position display, volume, mute,
// pause, steps and seeks), pointer motion and clicks on the timeline and
// elsewhere, and the window dragged to sizes from 1x1 up, a fixed number
// of times. The show must stand all of it and end as the close button
// ends it. Under the sanitizers any write outside the window's pixels
// ends the test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "host/program_end.h"
#include "host/sdl/sdl_host.h"
#include "program/help_text.h"
#include "program/show_runner.h"
#include "support/sdl_key_events.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// The same person every run; VANTREL_SOAK_SEED picks another one for a
// longer search by hand.
constexpr uint32_t kDefaultSeed = 37;
constexpr int kActions = 260;

struct Key {
  SDL_Scancode scancode;
  SDL_Keycode key;
};

// Every key of the window but those that end the show (Esc, Q) and F12,
// which writes a file. The keys that draw something come more often.
constexpr Key kKeys[] = {
    {SDL_SCANCODE_F1, SDLK_F1},
    {SDL_SCANCODE_F1, SDLK_F1},
    {SDL_SCANCODE_F2, SDLK_F2},
    {SDL_SCANCODE_F2, SDLK_F2},
    {SDL_SCANCODE_TAB, SDLK_TAB},
    {SDL_SCANCODE_9, SDLK_9},
    {SDL_SCANCODE_0, SDLK_0},
    {SDL_SCANCODE_MINUS, SDLK_MINUS},
    {SDL_SCANCODE_M, SDLK_m},
    {SDL_SCANCODE_M, SDLK_m},
    {SDL_SCANCODE_SPACE, SDLK_SPACE},
    {SDL_SCANCODE_P, SDLK_p},
    {SDL_SCANCODE_PERIOD, SDLK_PERIOD},
    {SDL_SCANCODE_COMMA, SDLK_COMMA},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {SDL_SCANCODE_LEFT, SDLK_LEFT},
    {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
    {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP},
    {SDL_SCANCODE_HOME, SDLK_HOME},
    {SDL_SCANCODE_F11, SDLK_F11},
    {SDL_SCANCODE_A, SDLK_a},
};

enum class Act : uint8_t { Key, Motion, Click, Resize };

struct Action {
  Act act;
  Key key{};
  int x = 0, y = 0;  // the pointer's place, or the window's new size
  std::chrono::milliseconds after{};
};

// A window size: mostly small ones, where the drawings are short of room.
std::pair<int, int> randomSize(std::mt19937& random) {
  const int largest = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 1400 : 360;
  return {std::uniform_int_distribution<int>(1, largest)(random),
          std::uniform_int_distribution<int>(1, largest * 3 / 4)(random)};
}

std::vector<Action> personFor(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Action> actions;
  int width = 640, height = 480;
  for (int i = 0; i < kActions; ++i) {
    Action a{static_cast<Act>(std::uniform_int_distribution<int>(0, 3)(random))};
    a.after = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random));
    switch (a.act) {
      case Act::Key: a.key = kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(random)]; break;
      case Act::Motion:
      case Act::Click:
        // Anywhere in the window, and often on its bottom rows, the timeline's.
        a.x = std::uniform_int_distribution<int>(0, width - 1)(random);
        a.y = std::uniform_int_distribution<int>(0, 1)(random) == 0
                  ? std::uniform_int_distribution<int>(0, height - 1)(random)
                  : std::max(0, height - 1 - std::uniform_int_distribution<int>(0, 50)(random));
        break;
      case Act::Resize:
        std::tie(width, height) = randomSize(random);
        a.x = width, a.y = height;
        break;
    }
    actions.push_back(a);
  }
  return actions;
}

void pushPointer(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
}

TEST(WindowSoak, SeededKeysClicksAndResizesLeaveTheWindowStanding) {
  const char* chosen = std::getenv("VANTREL_SOAK_SEED");
  const uint32_t seed = chosen ? static_cast<uint32_t>(std::strtoul(chosen, nullptr, 10)) : kDefaultSeed;
  SCOPED_TRACE("seed " + std::to_string(seed));
  testing::VirtualDisplay display;
  ASSERT_TRUE(display.display()) << "Xvfb did not start";
  setenv("DISPLAY", display.display()->c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::vector<Action> actions = personFor(seed);
  std::atomic<bool> done = false;
  std::atomic<int> performed = 0;
  std::thread person([&] {
    for (const Action& a : actions) {
      std::this_thread::sleep_for(a.after);
      if (done) return;
      switch (a.act) {
        case Act::Key:
          testing::pushKeyEvent(SDL_KEYDOWN, a.key.scancode, a.key.key);
          testing::pushKeyEvent(SDL_KEYUP, a.key.scancode, a.key.key);
          break;
        case Act::Motion: pushPointer(SDL_MOUSEMOTION, a.x, a.y); break;
        case Act::Click:
          pushPointer(SDL_MOUSEMOTION, a.x, a.y);
          pushPointer(SDL_MOUSEBUTTONDOWN, a.x, a.y);
          pushPointer(SDL_MOUSEBUTTONUP, a.x, a.y);
          break;
        case Act::Resize: display.resizeWindow(a.x, a.y); break;
      }
      ++performed;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });

  int status = -1;
  {
    // The output that plays nothing, answered at once; no warning.
    auto window = makeSdlHost(SdlHostSettings{false, 2, false, false, false, 100, keyHelpLines(KeyHost::Window)});
    ShowRunner runner(
        *window, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
    try {
      runner.play(std::nullopt, "", '6', [](Host&, AssembledShow&) -> PhaseWatcher* { return nullptr; });
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    done = true;
    person.join();
  }
  // The show ran until the person was done and closed the window.
  EXPECT_EQ(performed, kActions);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace vantrel
