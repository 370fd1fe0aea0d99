// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The port's own keys, one table for the window and the page, beside the
// seek keys (seek_keys.h). A key is named by what the layout types on it,
// as a browser's key event names it in `key` (a letter in lower case,
// Space as " "), or by its name for the keys that type nothing ("F1",
// "Tab", "Enter"); each live host turns its own key events into these
// names. None of them is a key the show reads (1 to 6 in the menu, Esc).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace vantrel {

// The numbers are the page's too (the page bridge hands them to its
// scripts by name); a new action goes at the end.
enum class PortAction : uint8_t {
  None,
  TogglePause,
  VolumeDown,
  VolumeUp,
  ToggleMute,
  ShowKeyList,
  ToggleStudyView,
  TogglePositionDisplay,
  ToggleFullscreen,
  Screenshot,
  Quit,  // at once, as the window's close button
};

// The live hosts, which each translate their own key events.
enum class KeyHost : uint8_t { Window, Page };

// Which of Alt and Ctrl may be held with the key. Shift is never looked
// at: it is in the name already ("?" is Shift and / on most layouts).
enum class PortKeyChord : uint8_t {
  Plain,        // neither: with Alt or Ctrl the key is the show's
  WithAlt,      // with Alt, Ctrl or not
  PlainOrCtrl,  // not with Alt
  AnyModifiers,
};

enum class PortKeyHosts : uint8_t {
  Both,
  WindowOnly,  // the browser keeps the key for itself, or a page has no such thing to do
};

struct PortKeyBinding {
  std::string_view key;
  PortKeyChord chord;
  PortAction action;
  PortKeyHosts hosts;
};

inline constexpr PortKeyBinding kPortKeyBindings[] = {
    {"p", PortKeyChord::Plain, PortAction::TogglePause, PortKeyHosts::Both},
    {" ", PortKeyChord::Plain, PortAction::TogglePause, PortKeyHosts::Both},
    {"9", PortKeyChord::Plain, PortAction::VolumeDown, PortKeyHosts::Both},
    {"-", PortKeyChord::Plain, PortAction::VolumeDown, PortKeyHosts::Both},
    {"0", PortKeyChord::Plain, PortAction::VolumeUp, PortKeyHosts::Both},
    {"=", PortKeyChord::Plain, PortAction::VolumeUp, PortKeyHosts::Both},  // '+' with Shift on most layouts
    {"+", PortKeyChord::Plain, PortAction::VolumeUp, PortKeyHosts::Both},
    {"m", PortKeyChord::Plain, PortAction::ToggleMute, PortKeyHosts::Both},
    {"F1", PortKeyChord::AnyModifiers, PortAction::ShowKeyList, PortKeyHosts::Both},
    {"?", PortKeyChord::Plain, PortAction::ShowKeyList, PortKeyHosts::Both},
    {"F2", PortKeyChord::AnyModifiers, PortAction::ToggleStudyView, PortKeyHosts::Both},
    {"Tab", PortKeyChord::AnyModifiers, PortAction::TogglePositionDisplay, PortKeyHosts::Both},
    {"f", PortKeyChord::Plain, PortAction::ToggleFullscreen, PortKeyHosts::Both},  // as media players have it
    {"Enter", PortKeyChord::WithAlt, PortAction::ToggleFullscreen, PortKeyHosts::Both},
    {"F11", PortKeyChord::AnyModifiers, PortAction::ToggleFullscreen, PortKeyHosts::WindowOnly},
    {"F12", PortKeyChord::AnyModifiers, PortAction::Screenshot, PortKeyHosts::WindowOnly},
    {"q", PortKeyChord::PlainOrCtrl, PortAction::Quit, PortKeyHosts::WindowOnly},
};

struct HeldModifiers {
  bool alt = false;
  bool ctrl = false;
};

constexpr bool chordMatches(PortKeyChord chord, HeldModifiers held) {
  switch (chord) {
    case PortKeyChord::Plain: return !held.alt && !held.ctrl;
    case PortKeyChord::WithAlt: return held.alt;
    case PortKeyChord::PlainOrCtrl: return !held.alt;
    case PortKeyChord::AnyModifiers: return true;
  }
  return false;
}

constexpr bool bindingServes(const PortKeyBinding& binding, KeyHost host) {
  return binding.hosts == PortKeyHosts::Both || host == KeyHost::Window;
}

// The port's action for the key named `key` on `host`; None leaves the key
// to the seek keys and the show.
constexpr PortAction portActionFor(std::string_view key, HeldModifiers held, KeyHost host) {
  const auto* found = std::find_if(std::begin(kPortKeyBindings), std::end(kPortKeyBindings), [&](const auto& binding) {
    return binding.key == key && chordMatches(binding.chord, held) && bindingServes(binding, host);
  });
  return found == std::end(kPortKeyBindings) ? PortAction::None : found->action;
}

}  // namespace vantrel
