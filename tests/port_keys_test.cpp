// SPDX-License-Identifier: GPL-2.0-or-later
// The port's own keys as the window and the page each translate them: one
// table, so the same key does the same on both.
#include "host/port_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/sdl/sdl_key_mapping.h"
#include "host/web/web_key_mapping.h"
#include "program/help_text.h"

namespace vantrel {
namespace {

// What a window has that a page cannot do: there is no screenshot of its
// own on a page (the browser keeps F12), and a page is never quit.
bool pageHas(PortAction action) { return action != PortAction::Screenshot && action != PortAction::Quit; }

constexpr PortAction kActions[] = {
    PortAction::TogglePause,
    PortAction::VolumeDown,
    PortAction::VolumeUp,
    PortAction::ToggleMute,
    PortAction::ShowKeyList,
    PortAction::ToggleStudyView,
    PortAction::TogglePositionDisplay,
    PortAction::ToggleFullscreen,
    PortAction::Screenshot,
    PortAction::Quit,
};

int keysFor(PortAction action, KeyHost host) {
  int keys = 0;
  for (const PortKeyBinding& binding : kPortKeyBindings)
    keys += binding.action == action && bindingServes(binding, host);
  return keys;
}

TEST(PortKeyTable, EveryActionHasAKeyOnEveryHostThatHasIt) {
  static_assert(static_cast<int>(PortAction::Quit) + 1 == std::size(kActions) + 1, "kActions lists every action");
  for (const PortAction action : kActions) {
    const int action_number = static_cast<int>(action);
    EXPECT_GE(keysFor(action, KeyHost::Window), 1) << action_number;
    if (pageHas(action))
      EXPECT_GE(keysFor(action, KeyHost::Page), 1) << action_number;
    else
      EXPECT_EQ(keysFor(action, KeyHost::Page), 0) << action_number;
  }
}

TEST(PortKeyTable, NoKeyIsBoundTwice) {
  for (const PortKeyBinding& a : kPortKeyBindings)
    for (const PortKeyBinding& b : kPortKeyBindings)
      if (&a != &b) {
        EXPECT_FALSE(a.key == b.key && a.chord == b.chord) << a.key;
      }
}

// One key of a US keyboard as each host's events name it: SDL's scancode
// and keycode, the browser's `code` and `key` (without and with Shift).
struct UsKey {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  std::string code;
  std::string key;
  std::string shiftedKey;
};

std::vector<UsKey> usKeyboard() {
  std::vector<UsKey> keys = {
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "Escape", "Escape", "Escape"},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, "Minus", "-", "_"},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, "Equal", "=", "+"},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, "Backspace", "Backspace", "Backspace"},
      {SDL_SCANCODE_TAB, SDLK_TAB, "Tab", "Tab", "Tab"},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, "BracketLeft", "[", "{"},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, "BracketRight", "]", "}"},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, "Enter", "Enter", "Enter"},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, "Semicolon", ";", ":"},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, "Quote", "'", "\""},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, "Backquote", "`", "~"},
      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, "Backslash", "\\", "|"},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, "Comma", ",", "<"},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, "Period", ".", ">"},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, "Slash", "/", "?"},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, "Space", " ", " "},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, "NumpadSubtract", "-", "-"},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, "NumpadAdd", "+", "+"},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, "NumpadEnter", "Enter", "Enter"},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, "NumpadDecimal", ".", "."},
      {SDL_SCANCODE_HOME, SDLK_HOME, "Home", "Home", "Home"},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, "ArrowRight", "ArrowRight", "ArrowRight"},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, "PageDown", "PageDown", "PageDown"},
  };
  for (int i = 0; i < 26; ++i) {
    const char lower = static_cast<char>('a' + i), upper = static_cast<char>('A' + i);
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), SDLK_a + i, std::string("Key") + upper,
                    std::string(1, lower), std::string(1, upper)});
  }
  // SDL's scancodes run 1 to 9, then 0; with Num Lock on, as most keyboards start.
  const std::string_view shiftedDigits = ")!@#$%^&*(";
  for (int d = 0; d <= 9; ++d) {
    const std::string digit = std::to_string(d);
    const int fromOne = (d + 9) % 10;
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + fromOne), SDLK_0 + d, "Digit" + digit, digit,
                    std::string(1, shiftedDigits[d])});
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + fromOne),
                    static_cast<SDL_Keycode>(SDLK_KP_1 + fromOne), "Numpad" + digit, digit, digit});
  }
  for (int f = 1; f <= 12; ++f) {
    std::string name = "F";
    name += std::to_string(f);
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + f - 1), SDLK_F1 + f - 1, name, name, name});
  }
  return keys;
}

struct Held {
  const char* name;
  uint16_t sdl;
  WebKeyModifiers web;
  bool shift;
};
constexpr Held kHeld[] = {
    {"", KMOD_NONE, {}, false},
    {"Shift+", KMOD_LSHIFT, {}, true},
    {"Ctrl+", KMOD_LCTRL, {false, true}, false},
    {"Alt+", KMOD_LALT, {true, false}, false},
    {"Ctrl+Shift+", KMOD_LCTRL | KMOD_LSHIFT, {false, true}, true},
};

// What the page does with the key: the window's action, but for the keys
// the browser keeps (F11, F12) and the window's quit key (a page is not
// quit), which the page leaves to the browser and the show.
PortAction pageActionExpected(const UsKey& key, PortAction window) {
  const bool leftByThePage = key.code == "F11" || key.code == "F12" || window == PortAction::Quit;
  return leftByThePage ? PortAction::None : window;
}

TEST(PortKeys, ThePageAndTheWindowDoTheSameForTheSameKey) {
  int bound = 0;
  for (const UsKey& key : usKeyboard()) {
    for (const Held& held : kHeld) {
      const std::string name = std::string(held.name) + key.code;
      // Shift and the minus key: SDL names the key by what it types
      // without Shift, the browser by what it types, the '_'.
      if (name == "Shift+Minus" || name == "Ctrl+Shift+Minus") continue;
      const PortAction window = mapKeyDown(key.scancode, key.keycode, held.sdl).action;
      const PortAction page = mapWebKeyDown(key.code, held.shift ? key.shiftedKey : key.key, held.web).action;
      EXPECT_EQ(static_cast<int>(page), static_cast<int>(pageActionExpected(key, window))) << name;
      bound += window != PortAction::None;
    }
  }
  // Every binding of the table was met at least once.
  EXPECT_GE(bound, static_cast<int>(std::size(kPortKeyBindings)));
}

// The show reads 1 to 6 in the menu and Esc, with any modifier.
TEST(PortKeys, NoKeyTheShowReadsIsTaken) {
  for (const UsKey& key : usKeyboard()) {
    const std::string& code = key.code;
    const bool showReads = code == "Escape" ||
                           (code.size() == 6 && code.starts_with("Digit") && code[5] >= '1' && code[5] <= '6') ||
                           (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '1' && code[6] <= '6');
    if (!showReads) continue;
    for (const Held& held : kHeld) {
      EXPECT_EQ(mapKeyDown(key.scancode, key.keycode, held.sdl).action, PortAction::None) << held.name << code;
      EXPECT_EQ(mapWebKeyDown(key.code, held.shift ? key.shiftedKey : key.key, held.web).action, PortAction::None)
          << held.name << code;
    }
  }
}

// The page's key list is the window's (--help's) lines of what the page
// has, in the same order: never the window's quit or screenshot key, nor
// its mouse.
TEST(PortKeys, ThePagesKeyListIsTheWindowsLinesItShares) {
  const std::vector<std::string> window = keyHelpLines(KeyHost::Window), page = keyHelpLines(KeyHost::Page);
  auto next = window.begin();
  for (const std::string& line : page) {
    next = std::find(next, window.end(), line);
    ASSERT_NE(next, window.end()) << line;
    for (const char* windowOnly : {"Q, Ctrl+Q ", "F12 ", "mouse ", "wheel ", "right-click "})
      EXPECT_FALSE(line.starts_with(windowOnly)) << line;
  }
  for (const char* shared : {"P, Space ", "9, 0 ", "M ", "Tab ", "F2 ", "F1, ? ", "Right, Left "})
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const std::string& line) {
      return line.starts_with(shared);
    })) << shared;
}

}  // namespace
}  // namespace vantrel
