// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "host/picture/cp437_text.h"
#include "host/sdl/sdl_key_mapping.h"
#include "host/seek_keys.h"
#include "support/case_names.h"

namespace vantrel {
namespace {

using testing::PrintTo;

// An extended key as the keyboard buffer holds it: a zero character, then the scan code, so
// ext(72) is the two bytes 00 48. The braces pick the constructor that takes a list of characters;
// built from a C string literal, the result would end at the leading zero and be empty.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// One key press and what mapKeyDown must return for it. The action has no field, because the test
// expects PortAction::None in every row.
struct DownCase {
  // Becomes the end of the generated test's name, so it must be unique in the table and made of
  // letters, digits or underscores only.
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode key;
  uint16_t modifiers;
  // The make code as a single byte, with no E0 prefix. Up and keypad 8 therefore share 0x48, and
  // only bufferKey tells them apart.
  int scanByte;
  // Empty when the press itself puts nothing in the buffer. It is a std::string because extended
  // keys start with a zero character, which a plain C string could not carry.
  std::string bufferKey;
  // True when the text event that may follow this press must be ignored. Otherwise a Ctrl or Alt
  // combination that already gave its buffer key could type a second character.
  bool dropsText;
};

class KeyDownMapping : public ::testing::TestWithParam<DownCase> {};

// Only keys the window does not take for itself belong in this table. A plain M would fail on the
// action at once; its row is under PortKeys.
TEST_P(KeyDownMapping, GivesPortByteAndBufferKey) {
  const DownCase& c = GetParam();
  const KeyDown down = mapKeyDown(c.scancode, c.key, c.modifiers);
  EXPECT_EQ(down.action, PortAction::None);
  EXPECT_EQ(down.scanByte, c.scanByte);
  EXPECT_EQ(down.bufferKey, c.bufferKey);
  EXPECT_EQ(down.dropsText, c.dropsText);
}

// The A key shows how modifiers matter: the scan byte stays 0x1E, while the buffer gets nothing
// with Shift, 0x01 with Ctrl and 00 1E with left Alt. A Ctrl letter gives its place in the
// alphabet, so M, the 13th, gives 0x0D, the same character as Enter but with scan byte 0x32. Right
// Alt is kept apart from left Alt because AltGr types characters on many layouts: its text must
// come through. Ctrl+P and Alt+P reach the show, though P alone is the window's.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownMapping,
    ::testing::Values(DownCase{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 0x01, "\x1b", false},
                      DownCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 0x1C, "\r", false},
                      DownCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 0x1C, "\r", false},
                      DownCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 0x0E, "\b", false},
                      // Printable keys type through the text event.
                      DownCase{"Digit1", SDL_SCANCODE_1, SDLK_1, KMOD_NONE, 0x02, "", false},
                      DownCase{"Digit6", SDL_SCANCODE_6, SDLK_6, KMOD_NONE, 0x07, "", false},
                      DownCase{"ShiftA", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 0x1E, "", false},
                      DownCase{"Digit2", SDL_SCANCODE_2, SDLK_2, KMOD_NONE, 0x03, "", false},
                      DownCase{"Digit5", SDL_SCANCODE_5, SDLK_5, KMOD_NONE, 0x06, "", false},
                      DownCase{"Slash", SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, 0x35, "", false},
                      DownCase{"CtrlM", SDL_SCANCODE_M, SDLK_m, KMOD_LCTRL, 0x32, "\x0d", true},
                      DownCase{"CtrlA", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 0x1E, "\x01", true},
                      DownCase{"CtrlZ", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, 0x2C, "\x1a", true},
                      DownCase{"CtrlP", SDL_SCANCODE_P, SDLK_p, KMOD_LCTRL, 0x19, "\x10", true},
                      DownCase{"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 0x48, ext(72), false},
                      DownCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 0x50, ext(80), false},
                      DownCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 0x4B, ext(75), false},
                      DownCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 0x4D, ext(77), false},
                      DownCase{"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, 0x47, ext(71), false},
                      DownCase{"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, 0x4F, ext(79), false},
                      DownCase{"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, 0x49, ext(73), false},
                      DownCase{"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, 0x51, ext(81), false},
                      DownCase{"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, 0x52, ext(82), false},
                      DownCase{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 0x53, ext(83), false},
                      DownCase{"F3", SDL_SCANCODE_F3, SDLK_F3, KMOD_NONE, 0x3D, ext(61), false},
                      DownCase{"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, 0x44, ext(68), false},
                      DownCase{"AltQ", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, 0x10, ext(16), true},
                      DownCase{"AltP", SDL_SCANCODE_P, SDLK_p, KMOD_LALT, 0x19, ext(25), true},
                      DownCase{"AltA", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, 0x1E, ext(30), true},
                      DownCase{"AltL", SDL_SCANCODE_L, SDLK_l, KMOD_LALT, 0x26, ext(38), true},
                      DownCase{"AltZ", SDL_SCANCODE_Z, SDLK_z, KMOD_LALT, 0x2C, ext(44), true},
                      DownCase{"AltM", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, 0x32, ext(50), true},
                      DownCase{"AltGrQTypesItsText", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, 0x10, "", false},
                      DownCase{"LeftAltAlone", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 0x38, "", true},
                      DownCase{"KeypadEight", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 0x48, "", false}),
    [](const ::testing::TestParamInfo<DownCase>& info) { return info.param.name; });

// One key the window keeps for itself. Only the action varies between rows, so the other three
// results are fixed in the test body.
struct PortCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode key;
  uint16_t modifiers;
  PortAction action;
};

class PortKeys : public ::testing::TestWithParam<PortCase> {};

// A key with an action must leave no trace on any of the three ways to the show: the scan byte,
// the buffer and the text event.
TEST_P(PortKeys, ReachNothingOfTheShow) {
  const PortCase& c = GetParam();
  const KeyDown down = mapKeyDown(c.scancode, c.key, c.modifiers);
  EXPECT_EQ(down.action, c.action);
  // -1 lies outside the range of a byte, so it cannot be taken for a scan code.
  EXPECT_EQ(down.scanByte, -1);
  EXPECT_EQ(down.bufferKey, "");
  // Without this, P would pause the show and its 'p' would still arrive as typed text.
  EXPECT_TRUE(down.dropsText);
}

// Modifiers decide some rows: Enter is the window's only with Alt, on either side, and the slash
// key only with Shift; without them both stand in the table above. Ctrl+Q still quits, unlike
// Ctrl+P, which goes to the show. The AZERTY row has the scan code of A and the key code of q, so
// letters have to be matched by key code, not by position.
INSTANTIATE_TEST_SUITE_P(
    Keys, PortKeys,
    ::testing::Values(PortCase{"AltEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, PortAction::ToggleFullscreen},
                      PortCase{"RightAltEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT,
                               PortAction::ToggleFullscreen},
                      PortCase{"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, PortAction::ToggleFullscreen},
                      PortCase{"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, PortAction::Screenshot},
                      PortCase{"P", SDL_SCANCODE_P, SDLK_p, KMOD_NONE, PortAction::TogglePause},
                      PortCase{"ShiftP", SDL_SCANCODE_P, SDLK_p, KMOD_LSHIFT, PortAction::TogglePause},
                      PortCase{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, PortAction::TogglePause},
                      PortCase{"Q", SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, PortAction::Quit},
                      PortCase{"CtrlQ", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, PortAction::Quit},
                      // On an AZERTY layout the 'q' sits where QWERTY has its 'a'.
                      PortCase{"AzertyQ", SDL_SCANCODE_A, SDLK_q, KMOD_NONE, PortAction::Quit},
                      PortCase{"Nine", SDL_SCANCODE_9, SDLK_9, KMOD_NONE, PortAction::VolumeDown},
                      PortCase{"Minus", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, PortAction::VolumeDown},
                      PortCase{"KeypadMinus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NUM, PortAction::VolumeDown},
                      PortCase{"Zero", SDL_SCANCODE_0, SDLK_0, KMOD_NONE, PortAction::VolumeUp},
                      PortCase{"Equals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_NONE, PortAction::VolumeUp},
                      PortCase{"Plus", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT, PortAction::VolumeUp},
                      PortCase{"KeypadPlus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, PortAction::VolumeUp},
                      PortCase{"M", SDL_SCANCODE_M, SDLK_m, KMOD_NONE, PortAction::ToggleMute},
                      PortCase{"F", SDL_SCANCODE_F, SDLK_f, KMOD_NONE, PortAction::ToggleFullscreen},
                      PortCase{"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, PortAction::ShowKeyList},
                      PortCase{"QuestionMark", SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_RSHIFT, PortAction::ShowKeyList},
                      PortCase{"F2", SDL_SCANCODE_F2, SDLK_F2, KMOD_NONE, PortAction::ToggleStudyView},
                      PortCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, PortAction::TogglePositionDisplay},
                      PortCase{"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, PortAction::TogglePositionDisplay}),
    [](const ::testing::TestParamInfo<PortCase>& info) { return info.param.name; });

// At the closing text only a key the show would see ends the program; the
// port's own keys, Tab and a modifier alone do not.
TEST(ClosingTextKeys, OnlyKeysTheShowWouldSeeEndIt) {
  // A plain table in one test, so its names may hold spaces and signs; they are only printed on
  // failure.
  struct Case {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode key;
    uint16_t modifiers;
    bool ends;
  };
  // A scan byte is not enough to count as a key here: left Alt alone has 0x38 in the key-down
  // table, yet must not end the program. Enter ends it, but Alt+Enter does not, so the modifiers
  // have to be passed on as well.
  const Case cases[] = {
      {"a letter", SDL_SCANCODE_A, SDLK_a, 0, true},
      {"a digit", SDL_SCANCODE_5, SDLK_5, 0, true},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, true},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, true},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, true},
      {"F3", SDL_SCANCODE_F3, SDLK_F3, 0, true},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, false},
      {"F2", SDL_SCANCODE_F2, SDLK_F2, 0, false},
      {"P", SDL_SCANCODE_P, SDLK_p, 0, false},
      // The window's own keys keep their meaning there too.
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, false},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, false},
      {"Q", SDL_SCANCODE_Q, SDLK_q, 0, false},
      {"9", SDL_SCANCODE_9, SDLK_9, 0, false},
      {"M", SDL_SCANCODE_M, SDLK_m, 0, false},
      {"f", SDL_SCANCODE_F, SDLK_f, 0, false},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, false},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, false},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false},
      {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, false},
      {"Ctrl alone", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, false},
      {"Alt alone", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, false},
      {"the Windows key", SDL_SCANCODE_LGUI, SDLK_LGUI, 0, false},
      {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(showSeesKey(c.scancode, c.key, c.modifiers), c.ends) << c.name;
}

// A release is the make code plus 0x80: Esc 0x01 gives 0x81, A 0x1E gives 0x9E.
TEST(KeyUp, BreakCodeIsMakeWithBit7) {
  EXPECT_EQ(breakCode(SDL_SCANCODE_ESCAPE), 0x81);
  EXPECT_EQ(breakCode(SDL_SCANCODE_A), 0x9E);
  EXPECT_EQ(breakCode(SDL_SCANCODE_UP), 0xC8);  // E0 C8: the last byte
  // F12 gives no scan byte when pressed, as it takes a screenshot, but breakCode gets only the
  // scan code and still answers 0x58 + 0x80.
  EXPECT_EQ(breakCode(SDL_SCANCODE_F12), 0xD8);
  // A key without a make code has no break code either, and -1 says so.
  EXPECT_EQ(breakCode(SDL_SCANCODE_VOLUMEUP), -1);
}

// Characters that cannot be shown are left out, with no substitute in their place. Malformed UTF-8
// costs only the bad bytes: the z after a broken sequence must survive.
TEST(Cp437Text, AsciiPassesAndOtherCharactersMapOrDrop) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  // The bytes C3 87 decode to U+00C7, which is 0x80 in code page 437. In the malformed rows the
  // letter after the escape is z on purpose of syntax: a hex escape takes in every hex digit that
  // follows, so a letter from a to f would become part of it.
  const Case cases[] = {
      {"1", "1"},
      {"Az~ ", "Az~ "},
      {"\xc3\x87", "\x80"},      // Ç, first of the upper half
      {"\xc3\xa9", "\x82"},      // é
      {"\xe2\x94\x80", "\xc4"},  // ─
      {"\xc2\xa0", "\xff"},      // no-break space, last of the upper half
      {"\xe2\x82\xac", ""},      // € is not in code page 437
      {"\xf0\x9f\x98\x80", ""},  // nor is an emoji
      {"\x7f", ""},              // DEL is no typed character
      {"a\xc3", "a"},            // cut-off sequence
      {"\xa9z", "z"},            // stray continuation byte
      {"\xc3z", "z"},            // lead byte without its continuation
  };
  for (const Case& c : cases) EXPECT_EQ(cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
// Comma is the only row whose answer depends on the pause; period steps forward in both states.
TEST(SeekKeys, ArrowsPagesAndHomeAlwaysStepKeysOnlyWhilePaused) {
  struct Case {
    SDL_Scancode key;
    // No value means the key does no seeking in that state.
    std::optional<SeekKey> running, paused;
  };
  const Case cases[] = {
      {SDL_SCANCODE_RIGHT, SeekKey::NextPhase, SeekKey::NextPhase},
      {SDL_SCANCODE_LEFT, SeekKey::PreviousPhase, SeekKey::PreviousPhase},
      {SDL_SCANCODE_PAGEDOWN, SeekKey::NextScene, SeekKey::NextScene},
      {SDL_SCANCODE_PAGEUP, SeekKey::PreviousScene, SeekKey::PreviousScene},
      {SDL_SCANCODE_HOME, SeekKey::FirstPhase, SeekKey::FirstPhase},
      {SDL_SCANCODE_PERIOD, SeekKey::StepForward, SeekKey::StepForward},
      {SDL_SCANCODE_COMMA, std::nullopt, SeekKey::StepBack},
      {SDL_SCANCODE_UP, SeekKey::TimeForward, SeekKey::TimeForward},
      {SDL_SCANCODE_DOWN, SeekKey::TimeBack, SeekKey::TimeBack},
      {SDL_SCANCODE_ESCAPE, std::nullopt, std::nullopt},
      {SDL_SCANCODE_1, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // The second argument says whether the show is paused.
    EXPECT_EQ(seekKeyFor(c.key, false), c.running) << "scan code " << int(c.key);
    EXPECT_EQ(seekKeyFor(c.key, true), c.paused) << "scan code " << int(c.key);
  }
}

// Each key of the seek-key table is one key of the window's keyboard.
TEST(SeekKeys, EveryBoundKeyIsOneScanCode) {
  // Searches the whole scan code range for each binding, so both a missing key and a doubled one
  // show up.
  for (const SeekBinding& binding : kSeekBindings) {
    int scancodes = 0;
    // Asked as if paused, since the comma's binding gives nothing while the show runs and would
    // count 0. Unbound scan codes return no value, which compares unequal to any seek key and adds
    // 0.
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
      scancodes += seekKeyFor(static_cast<SDL_Scancode>(scancode), true) == binding.seek;
    // 0 would mean a table entry no key reaches, 2 that two keys share one seek action.
    EXPECT_EQ(scancodes, 1) << binding.key;
  }
}

}  // namespace vantrel
