// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/web_key_mapping.h"

#include <gtest/gtest.h>

#include "host/seek_keys.h"
#include "support/case_names.h"

namespace vantrel {
namespace {

using testing::PrintTo;

// The braces build a string of exactly two characters, a NUL and then the scan code, so ext(72) is
// the bytes 0x00 0x48. A plain literal starting with \0 would end at that NUL and give an empty
// string.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

struct WebDownCase {
  const char* name;
  const char* code;
  // `key` is the character or key name the layout produces, while `code` names the physical
  // position. The two differ in cases such as AzertyA.
  const char* key;
  // The first flag is Alt and the second Ctrl, as the Alt and Ctrl cases below set them. Shift has
  // no flag in these cases and shows only through the character in `key`.
  WebKeyModifiers modifiers;
  // An int rather than a byte, so that -1 can mean "no scan code" beside the real codes.
  int scanByte;
  // A std::string keeps its length, so the expected value may hold the leading NUL that ext() puts
  // there. Empty means the key puts nothing in the buffer.
  std::string bufferKey;
};

class WebKeyDownMapping : public ::testing::TestWithParam<WebDownCase> {};

// Scan byte and buffer key are checked apart because one can exist without the other: F11 has 0x57
// but an empty buffer key. The action must be None, or a key meant for the show would also work
// the port.
TEST_P(WebKeyDownMapping, GivesPortByteAndBufferKey) {
  const WebDownCase& c = GetParam();
  const WebKeyDown down = mapWebKeyDown(c.code, c.key, c.modifiers);
  EXPECT_EQ(down.action, PortAction::None);
  EXPECT_EQ(down.scanByte, c.scanByte);
  EXPECT_EQ(down.bufferKey, c.bufferKey);
}

// Ctrl turns a letter into its control character, so 'a' (0x61) becomes 0x01 and 'p' (0x70)
// becomes 0x10. Alt with X gives NUL plus the scan code instead. The UTF-8 pair C3 A4 shrinks to
// the single code page 437 byte 0x84; the euro sign has no byte there, so its buffer key is empty
// while its scan code 0x12 remains.
INSTANTIATE_TEST_SUITE_P(Keys, WebKeyDownMapping,
                         ::testing::Values(WebDownCase{"Esc", "Escape", "Escape", {}, 0x01, "\x1b"},
                                           WebDownCase{"Enter", "Enter", "Enter", {}, 0x1C, "\r"},
                                           WebDownCase{"KeypadEnter", "NumpadEnter", "Enter", {}, 0x1C, "\r"},
                                           WebDownCase{"Backspace", "Backspace", "Backspace", {}, 0x0E, "\b"},
                                           WebDownCase{"Digit1", "Digit1", "1", {}, 0x02, "1"},
                                           WebDownCase{"Digit6", "Digit6", "6", {}, 0x07, "6"},
                                           WebDownCase{"Keypad1", "Numpad1", "1", {}, 0x4F, "1"},
                                           WebDownCase{"ShiftA", "KeyA", "A", {}, 0x1E, "A"},
                                           WebDownCase{"CtrlSpace", "Space", " ", {false, true}, 0x39, ""},
                                           // The layout decides the character, the position the scan code.
                                           WebDownCase{"AzertyA", "KeyQ", "a", {}, 0x10, "a"},
                                           WebDownCase{"Umlaut", "Quote", "\xC3\xA4", {}, 0x28, "\x84"},
                                           WebDownCase{"Euro", "KeyE", "\xE2\x82\xAC", {}, 0x12, ""},
                                           WebDownCase{"CtrlA", "KeyA", "a", {false, true}, 0x1E, "\x01"},
                                           WebDownCase{"CtrlP", "KeyP", "p", {false, true}, 0x19, "\x10"},
                                           WebDownCase{"AltX", "KeyX", "x", {true, false}, 0x2D, ext(0x2D)},
                                           WebDownCase{"AltDigit", "Digit1", "1", {true, false}, 0x02, ""},
                                           WebDownCase{"Up", "ArrowUp", "ArrowUp", {}, 0x48, ext(72)},
                                           WebDownCase{"Left", "ArrowLeft", "ArrowLeft", {}, 0x4B, ext(75)},
                                           WebDownCase{"Home", "Home", "Home", {}, 0x47, ext(71)},
                                           WebDownCase{"PageDown", "PageDown", "PageDown", {}, 0x51, ext(81)},
                                           WebDownCase{"Delete", "Delete", "Delete", {}, 0x53, ext(83)},
                                           WebDownCase{"F3", "F3", "F3", {}, 0x3D, ext(61)},
                                           WebDownCase{"F10", "F10", "F10", {}, 0x44, ext(68)},
                                           // Keys with a make code but no BIOS key.
                                           WebDownCase{"Shift", "ShiftLeft", "Shift", {}, 0x2A, ""},
                                           WebDownCase{"F11", "F11", "F11", {}, 0x57, ""},
                                           // A key the PC keyboard does not have.
                                           WebDownCase{"Unknown", "AudioVolumeUp", "AudioVolumeUp", {}, -1, ""}),
                         [](const ::testing::TestParamInfo<WebDownCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique within the suite, so a new case must
                           // follow that too.
                           return std::string(info.param.name);
                         });

struct WebPortCase {
  const char* name;
  const char* code;
  const char* key;
  WebKeyModifiers modifiers;
  PortAction action;
};

class WebPortKeys : public ::testing::TestWithParam<WebPortCase> {};

// A key the port takes must leave no trace on either path, neither a scan byte nor a buffer key.
TEST_P(WebPortKeys, ReachNothingOfTheShow) {
  const WebPortCase& c = GetParam();
  const WebKeyDown down = mapWebKeyDown(c.code, c.key, c.modifiers);
  EXPECT_EQ(down.action, c.action);
  EXPECT_EQ(down.scanByte, -1);
  EXPECT_EQ(down.bufferKey, "");
}

// Digit9 lowers the volume whether it types "9", "(" or the AZERTY c-cedilla, so that key is
// matched by position. Mute is matched by character, since "m" from the Semicolon position works
// as well. Enter toggles fullscreen only with Alt; the same key without it is expected to give
// 0x1C and a carriage return.
INSTANTIATE_TEST_SUITE_P(
    Keys, WebPortKeys,
    ::testing::Values(WebPortCase{"P", "KeyP", "p", {}, PortAction::TogglePause},
                      WebPortCase{"ShiftP", "KeyP", "P", {}, PortAction::TogglePause},
                      // On an AZERTY layout the 'p' is where it is, the 'm' where QWERTY has its ';'.
                      WebPortCase{"AzertyM", "Semicolon", "m", {}, PortAction::ToggleMute},
                      WebPortCase{"Space", "Space", " ", {}, PortAction::TogglePause},
                      WebPortCase{"Nine", "Digit9", "9", {}, PortAction::VolumeDown},
                      WebPortCase{"ShiftNine", "Digit9", "(", {}, PortAction::VolumeDown},
                      WebPortCase{"AzertyNine", "Digit9", "\xC3\xA7", {}, PortAction::VolumeDown},
                      WebPortCase{"Minus", "Minus", "-", {}, PortAction::VolumeDown},
                      WebPortCase{"KeypadMinus", "NumpadSubtract", "-", {}, PortAction::VolumeDown},
                      WebPortCase{"Zero", "Digit0", "0", {}, PortAction::VolumeUp},
                      WebPortCase{"Equals", "Equal", "=", {}, PortAction::VolumeUp},
                      WebPortCase{"Plus", "Equal", "+", {}, PortAction::VolumeUp},
                      WebPortCase{"KeypadPlus", "NumpadAdd", "+", {}, PortAction::VolumeUp},
                      WebPortCase{"M", "KeyM", "m", {}, PortAction::ToggleMute},
                      WebPortCase{"F1", "F1", "F1", {}, PortAction::ShowKeyList},
                      WebPortCase{"QuestionMark", "Slash", "?", {}, PortAction::ShowKeyList},
                      WebPortCase{"F2", "F2", "F2", {}, PortAction::ToggleStudyView},
                      WebPortCase{"Tab", "Tab", "Tab", {}, PortAction::TogglePositionDisplay},
                      WebPortCase{"F", "KeyF", "f", {}, PortAction::ToggleFullscreen},
                      WebPortCase{"AltEnter", "Enter", "Enter", {true, false}, PortAction::ToggleFullscreen}),
    [](const ::testing::TestParamInfo<WebPortCase>& info) { return std::string(info.param.name); });

// Keys the window keeps for itself that the page leaves to the show or the
// browser, and the port's letters held with Ctrl or Alt.
TEST(WebKeyMapping, KeysThePageDoesNotTakeReachTheShow) {
  EXPECT_EQ(mapWebKeyDown("KeyQ", "q", {}).scanByte, 0x10);
  EXPECT_EQ(mapWebKeyDown("KeyQ", "q", {}).bufferKey, "q");
  // Holding Ctrl does not turn this key into a port action either.
  EXPECT_EQ(mapWebKeyDown("KeyQ", "q", {false, true}).action, PortAction::None);
  EXPECT_EQ(mapWebKeyDown("F12", "F12", {}).scanByte, 0x58);
  // The keypad 9 types the same "9" as Digit9, which lowers the volume, yet it must reach the
  // buffer. Matching the volume key by character alone would break this.
  EXPECT_EQ(mapWebKeyDown("Numpad9", "9", {}).bufferKey, "9");
}

// The page hands a key event's `code` to the seek-key table as it is.
TEST(WebKeyMapping, SeekKeysAreKeysOfThePagesKeyboard) {
  // webBreakCode gives -1 for a name it does not know, so a misspelt key in the table fails here,
  // and the streamed name tells which one.
  for (const SeekBinding& binding : kSeekBindings) EXPECT_GE(webBreakCode(binding.key), 0) << binding.key;
}

TEST(WebKeyMapping, ReleaseGivesBreakCode) {
  // The break code is the make code with the top bit set: 0x01 becomes 0x81, 0x02 becomes 0x82,
  // and 0x50 becomes 0xD0.
  EXPECT_EQ(webBreakCode("Escape"), 0x81);
  EXPECT_EQ(webBreakCode("Digit1"), 0x82);
  EXPECT_EQ(webBreakCode("ArrowDown"), 0xD0);
  // Callers have to test for -1 before using the result as a byte, because cut to eight bits it
  // would turn into 0xFF.
  EXPECT_EQ(webBreakCode("AudioVolumeUp"), -1);
  EXPECT_EQ(webBreakCode(""), -1);
}

}  // namespace
}  // namespace vantrel
