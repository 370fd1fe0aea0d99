// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/web_key_mapping.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "host/picture/cp437_text.h"

namespace vantrel {
namespace {

// Set-1 make codes by DOM key code. Keys sent with an E0 prefix (the grey
// cursor block, the right-hand Ctrl and Alt, keypad Enter and /) leave their
// second byte in port 0x60, which is the one kept here.
constexpr std::pair<std::string_view, uint8_t> kMakeCodes[] = {
    {"Escape", 0x01},
    {"Digit1", 0x02},
    {"Digit2", 0x03},
    {"Digit3", 0x04},
    {"Digit4", 0x05},
    {"Digit5", 0x06},
    {"Digit6", 0x07},
    {"Digit7", 0x08},
    {"Digit8", 0x09},
    {"Digit9", 0x0A},
    {"Digit0", 0x0B},
    {"Minus", 0x0C},
    {"Equal", 0x0D},
    {"Backspace", 0x0E},
    {"Tab", 0x0F},
    {"KeyQ", 0x10},
    {"KeyW", 0x11},
    {"KeyE", 0x12},
    {"KeyR", 0x13},
    {"KeyT", 0x14},
    {"KeyY", 0x15},
    {"KeyU", 0x16},
    {"KeyI", 0x17},
    {"KeyO", 0x18},
    {"KeyP", 0x19},
    {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},
    {"Enter", 0x1C},
    {"ControlLeft", 0x1D},
    {"KeyA", 0x1E},
    {"KeyS", 0x1F},
    {"KeyD", 0x20},
    {"KeyF", 0x21},
    {"KeyG", 0x22},
    {"KeyH", 0x23},
    {"KeyJ", 0x24},
    {"KeyK", 0x25},
    {"KeyL", 0x26},
    {"Semicolon", 0x27},
    {"Quote", 0x28},
    {"Backquote", 0x29},
    {"ShiftLeft", 0x2A},
    {"Backslash", 0x2B},
    {"KeyZ", 0x2C},
    {"KeyX", 0x2D},
    {"KeyC", 0x2E},
    {"KeyV", 0x2F},
    {"KeyB", 0x30},
    {"KeyN", 0x31},
    {"KeyM", 0x32},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"ShiftRight", 0x36},
    {"NumpadMultiply", 0x37},
    {"AltLeft", 0x38},
    {"Space", 0x39},
    {"CapsLock", 0x3A},
    {"F1", 0x3B},
    {"F2", 0x3C},
    {"F3", 0x3D},
    {"F4", 0x3E},
    {"F5", 0x3F},
    {"F6", 0x40},
    {"F7", 0x41},
    {"F8", 0x42},
    {"F9", 0x43},
    {"F10", 0x44},
    {"NumLock", 0x45},
    {"ScrollLock", 0x46},
    {"Numpad7", 0x47},
    {"Numpad8", 0x48},
    {"Numpad9", 0x49},
    {"NumpadSubtract", 0x4A},
    {"Numpad4", 0x4B},
    {"Numpad5", 0x4C},
    {"Numpad6", 0x4D},
    {"NumpadAdd", 0x4E},
    {"Numpad1", 0x4F},
    {"Numpad2", 0x50},
    {"Numpad3", 0x51},
    {"Numpad0", 0x52},
    {"NumpadDecimal", 0x53},
    {"IntlBackslash", 0x56},
    {"F11", 0x57},
    {"F12", 0x58},
    {"NumpadEnter", 0x1C},
    {"ControlRight", 0x1D},
    {"NumpadDivide", 0x35},
    {"PrintScreen", 0x37},
    {"AltRight", 0x38},
    {"Home", 0x47},
    {"ArrowUp", 0x48},
    {"PageUp", 0x49},
    {"ArrowLeft", 0x4B},
    {"ArrowRight", 0x4D},
    {"End", 0x4F},
    {"ArrowDown", 0x50},
    {"PageDown", 0x51},
    {"Insert", 0x52},
    {"Delete", 0x53},
    {"MetaLeft", 0x5B},
    {"MetaRight", 0x5C},
    {"ContextMenu", 0x5D},
};

int makeCode(std::string_view code) {
  const auto* found = std::find_if(std::begin(kMakeCodes), std::end(kMakeCodes),
                                   [code](const auto& entry) { return entry.first == code; });
  return found == std::end(kMakeCodes) ? -1 : found->second;
}

// Keys the BIOS buffers as NUL plus their scan code, whatever the shift
// state: the grey block and F1 to F10, whose BIOS scan codes are their make
// codes. F1 and F2 are the port's, F11 and F12 belong to the browser.
bool isExtendedKey(std::string_view key) {
  constexpr std::string_view kNames[] = {"ArrowUp",  "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End", "PageUp",
                                         "PageDown", "Insert",    "Delete",    "F1",         "F2",   "F3",  "F4",
                                         "F5",       "F6",        "F7",        "F8",         "F9",   "F10"};
  return std::find(std::begin(kNames), std::end(kNames), key) != std::end(kNames);
}

// Keys the BIOS buffers as one control character.
int controlCharacter(std::string_view key) {
  if (key == "Escape") return 27;
  if (key == "Enter") return 13;
  if (key == "Backspace") return 8;
  if (key == "Tab") return 9;
  return -1;
}

// A DOM key value that is typed text: one character (named keys are words).
bool isText(std::string_view key) {
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return key.size() == length;
}

// The name the port-key table gives a key: its `key`, a letter in lower
// case (Shift and Caps Lock change nothing), the digit row by its digit
// whatever the layout and Shift type there (as SDL names the window's),
// and the keypad's digits and point as keys of their own, as in the window.
std::string portKeyName(std::string_view code, std::string_view key) {
  if (code.size() == 6 && code.starts_with("Digit")) return std::string(code.substr(5));
  if (code.starts_with("Numpad") && key.size() == 1 && (key[0] == '.' || (key[0] >= '0' && key[0] <= '9'))) return "";
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return std::string(1, static_cast<char>(key[0] - 'A' + 'a'));
  return std::string(key);
}

}  // namespace

WebKeyDown mapWebKeyDown(std::string_view code, std::string_view key, WebKeyModifiers modifiers) {
  WebKeyDown down;
  const bool letter = code.size() == 4 && code.substr(0, 3) == "Key";
  down.action = portActionFor(portKeyName(code, key), {modifiers.alt, modifiers.ctrl}, KeyHost::Page);
  if (down.action != PortAction::None) return down;
  down.scanByte = makeCode(code);
  if (isExtendedKey(key) && down.scanByte > 0) {
    down.bufferKey = std::string{'\0', static_cast<char>(down.scanByte)};
  } else if (const int c = controlCharacter(key); c >= 0) {
    down.bufferKey = std::string(1, static_cast<char>(c));
  } else if (modifiers.alt && letter && down.scanByte > 0) {
    down.bufferKey = std::string{'\0', static_cast<char>(down.scanByte)};
  } else if (modifiers.ctrl && letter) {
    down.bufferKey = std::string(1, static_cast<char>(code[3] - 'A' + 1));
  } else if (!modifiers.alt && !modifiers.ctrl && isText(key)) {
    down.bufferKey = cp437FromUtf8(key);
  }
  return down;
}

int webBreakCode(std::string_view code) {
  const int make = makeCode(code);
  return make < 0 ? -1 : make | 0x80;
}

}  // namespace vantrel
