// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sdl_key_mapping.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "host/seek_keys.h"

namespace vantrel {
namespace {

// Set-1 make codes. Keys sent with an E0 prefix (the grey cursor block, the
// right-hand Ctrl and Alt, keypad Enter and /) leave their second byte in
// port 0x60, which is the one kept here.
const std::array<uint8_t, SDL_NUM_SCANCODES>& set1Codes() {
  static const auto table = [] {
    std::array<uint8_t, SDL_NUM_SCANCODES> codes{};
    const std::pair<SDL_Scancode, uint8_t> pairs[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_2, 0x03},
        {SDL_SCANCODE_3, 0x04},
        {SDL_SCANCODE_4, 0x05},
        {SDL_SCANCODE_5, 0x06},
        {SDL_SCANCODE_6, 0x07},
        {SDL_SCANCODE_7, 0x08},
        {SDL_SCANCODE_8, 0x09},
        {SDL_SCANCODE_9, 0x0A},
        {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_MINUS, 0x0C},
        {SDL_SCANCODE_EQUALS, 0x0D},
        {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_W, 0x11},
        {SDL_SCANCODE_E, 0x12},
        {SDL_SCANCODE_R, 0x13},
        {SDL_SCANCODE_T, 0x14},
        {SDL_SCANCODE_Y, 0x15},
        {SDL_SCANCODE_U, 0x16},
        {SDL_SCANCODE_I, 0x17},
        {SDL_SCANCODE_O, 0x18},
        {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_LEFTBRACKET, 0x1A},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_S, 0x1F},
        {SDL_SCANCODE_D, 0x20},
        {SDL_SCANCODE_F, 0x21},
        {SDL_SCANCODE_G, 0x22},
        {SDL_SCANCODE_H, 0x23},
        {SDL_SCANCODE_J, 0x24},
        {SDL_SCANCODE_K, 0x25},
        {SDL_SCANCODE_L, 0x26},
        {SDL_SCANCODE_SEMICOLON, 0x27},
        {SDL_SCANCODE_APOSTROPHE, 0x28},
        {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_BACKSLASH, 0x2B},
        {SDL_SCANCODE_NONUSHASH, 0x2B},
        {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_X, 0x2D},
        {SDL_SCANCODE_C, 0x2E},
        {SDL_SCANCODE_V, 0x2F},
        {SDL_SCANCODE_B, 0x30},
        {SDL_SCANCODE_N, 0x31},
        {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_COMMA, 0x33},
        {SDL_SCANCODE_PERIOD, 0x34},
        {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_CAPSLOCK, 0x3A},
        {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F2, 0x3C},
        {SDL_SCANCODE_F3, 0x3D},
        {SDL_SCANCODE_F4, 0x3E},
        {SDL_SCANCODE_F5, 0x3F},
        {SDL_SCANCODE_F6, 0x40},
        {SDL_SCANCODE_F7, 0x41},
        {SDL_SCANCODE_F8, 0x42},
        {SDL_SCANCODE_F9, 0x43},
        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_SCROLLLOCK, 0x46},
        {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_8, 0x48},
        {SDL_SCANCODE_KP_9, 0x49},
        {SDL_SCANCODE_KP_MINUS, 0x4A},
        {SDL_SCANCODE_KP_4, 0x4B},
        {SDL_SCANCODE_KP_5, 0x4C},
        {SDL_SCANCODE_KP_6, 0x4D},
        {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_KP_1, 0x4F},
        {SDL_SCANCODE_KP_2, 0x50},
        {SDL_SCANCODE_KP_3, 0x51},
        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
        {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_KP_ENTER, 0x1C},
        {SDL_SCANCODE_RCTRL, 0x1D},
        {SDL_SCANCODE_KP_DIVIDE, 0x35},
        {SDL_SCANCODE_PRINTSCREEN, 0x37},
        {SDL_SCANCODE_RALT, 0x38},
        {SDL_SCANCODE_HOME, 0x47},
        {SDL_SCANCODE_UP, 0x48},
        {SDL_SCANCODE_PAGEUP, 0x49},
        {SDL_SCANCODE_LEFT, 0x4B},
        {SDL_SCANCODE_RIGHT, 0x4D},
        {SDL_SCANCODE_END, 0x4F},
        {SDL_SCANCODE_DOWN, 0x50},
        {SDL_SCANCODE_PAGEDOWN, 0x51},
        {SDL_SCANCODE_INSERT, 0x52},
        {SDL_SCANCODE_DELETE, 0x53},
        {SDL_SCANCODE_LGUI, 0x5B},
        {SDL_SCANCODE_RGUI, 0x5C},
        {SDL_SCANCODE_APPLICATION, 0x5D},
    };
    for (auto [scancode, code] : pairs) codes[scancode] = code;
    return codes;
  }();
  return table;
}

int makeCode(SDL_Scancode scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return -1;
  const uint8_t code = set1Codes()[scancode];
  return code ? code : -1;
}

// Keys the BIOS buffers as NUL plus their scan code, whatever the shift state.
// F1, F2, F11 and F12 (F11, F12: 133, 134 on an enhanced keyboard) are the
// port's own keys.
int extendedScan(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return 72;
    case SDLK_DOWN: return 80;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_HOME: return 71;
    case SDLK_END: return 79;
    case SDLK_PAGEUP: return 73;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return 59 + (key - SDLK_F1);
  return -1;
}

// Keys the BIOS buffers as one control character.
int controlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return -1;
  }
}

// The name the port-key table gives a key, by the key's meaning in the
// layout (a 'q' is a 'q' wherever the layout puts it); "" for keys it has
// no name for. SDL names printable keys by their character, letters in
// lower case; the keypad's digits are keys of their own, as on the page.
std::string portKeyName(SDL_Keycode key, uint16_t modifiers) {
  constexpr std::string_view kFunctionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                "F7", "F8", "F9", "F10", "F11", "F12"};
  if (key >= SDLK_F1 && key <= SDLK_F12) return std::string(kFunctionKeys[key - SDLK_F1]);
  switch (key) {
    case SDLK_TAB: return "Tab";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_KP_MINUS: return "-";
    case SDLK_KP_PLUS: return "+";
    case SDLK_SLASH: return modifiers & KMOD_SHIFT ? "?" : "/";  // SDL gives '/' for Shift+/ as well
    default: break;
  }
  if (key >= ' ' && key <= '~') return std::string(1, static_cast<char>(key));
  return "";
}

PortAction portAction(SDL_Keycode key, uint16_t modifiers) {
  const HeldModifiers held{(modifiers & KMOD_ALT) != 0, (modifiers & KMOD_CTRL) != 0};
  return portActionFor(portKeyName(key, modifiers), held, KeyHost::Window);
}

// The name the seek-key table gives a key; "" for keys no seek uses.
std::string_view seekKeyName(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RIGHT: return "ArrowRight";
    case SDL_SCANCODE_LEFT: return "ArrowLeft";
    case SDL_SCANCODE_PAGEDOWN: return "PageDown";
    case SDL_SCANCODE_PAGEUP: return "PageUp";
    case SDL_SCANCODE_HOME: return "Home";
    case SDL_SCANCODE_PERIOD: return "Period";
    case SDL_SCANCODE_COMMA: return "Comma";
    case SDL_SCANCODE_UP: return "ArrowUp";
    case SDL_SCANCODE_DOWN: return "ArrowDown";
    default: return "";
  }
}

}  // namespace

KeyDown mapKeyDown(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers) {
  KeyDown down;
  down.action = portAction(key, modifiers);
  if (down.action != PortAction::None) {
    down.dropsText = true;  // P would otherwise type a 'p'
    return down;
  }
  down.scanByte = makeCode(scancode);
  // Left Alt and Ctrl make BIOS keys of their own; AltGr (right Alt) is left
  // to type what the layout puts on it.
  const bool alt = modifiers & KMOD_LALT, ctrl = modifiers & KMOD_CTRL;
  const bool letter = key >= SDLK_a && key <= SDLK_z;
  if (const int scan = extendedScan(key); scan >= 0) {
    down.bufferKey = std::string{'\0', static_cast<char>(scan)};
  } else if (const int c = controlCharacter(key); c >= 0) {
    down.bufferKey = std::string(1, static_cast<char>(c));
  } else if (alt && letter && down.scanByte > 0) {
    down.bufferKey = std::string{'\0', static_cast<char>(down.scanByte)};
    down.dropsText = true;
  } else if (ctrl && letter) {
    down.bufferKey = std::string(1, static_cast<char>(key - SDLK_a + 1));
    down.dropsText = true;
  } else if (alt || ctrl) {
    down.dropsText = true;  // combinations the BIOS gives no character for
  }
  return down;
}

bool showSeesKey(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK: return false;
    default: return makeCode(scancode) >= 0 && mapKeyDown(scancode, key, modifiers).action == PortAction::None;
  }
}

int breakCode(SDL_Scancode scancode) {
  const int make = makeCode(scancode);
  return make < 0 ? -1 : make | 0x80;
}

std::optional<SeekKey> seekKeyFor(SDL_Scancode scancode, bool paused) {
  return seekKeyBoundTo(seekKeyName(scancode), paused);
}

bool seekKeyPausesFirst(SDL_Scancode scancode, bool paused) {
  return seekKeyPausesFirst(seekKeyName(scancode), paused);
}

}  // namespace vantrel
