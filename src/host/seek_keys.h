// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The keys that seek and step, one table for the window and the page. A
// key is named by its place on a PC keyboard, as a browser's key event
// names it in `code`; each live host turns its own key codes into these
// names. None of them is a key the show reads (1 to 6 in the menu, Esc).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "host/seek_request.h"

namespace vantrel {

enum class SeekKeyTaken : uint8_t {
  Always,
  WhilePaused,   // while the show runs, the key is the show's
  PausingFirst,  // while the show runs, the key pauses it, then seeks (as media players step)
};

struct SeekBinding {
  std::string_view key;
  SeekKey seek;
  SeekKeyTaken taken;
};

inline constexpr SeekBinding kSeekBindings[] = {
    {"ArrowRight", SeekKey::NextPhase, SeekKeyTaken::Always},
    {"ArrowLeft", SeekKey::PreviousPhase, SeekKeyTaken::Always},
    {"PageDown", SeekKey::NextScene, SeekKeyTaken::Always},
    {"PageUp", SeekKey::PreviousScene, SeekKeyTaken::Always},
    {"Home", SeekKey::FirstPhase, SeekKeyTaken::Always},
    {"Period", SeekKey::StepForward, SeekKeyTaken::PausingFirst},
    {"Comma", SeekKey::StepBack, SeekKeyTaken::WhilePaused},
    {"ArrowUp", SeekKey::TimeForward, SeekKeyTaken::Always},
    {"ArrowDown", SeekKey::TimeBack, SeekKeyTaken::Always},
};

constexpr const SeekBinding* seekBindingOf(std::string_view key) {
  const auto* found = std::find_if(std::begin(kSeekBindings), std::end(kSeekBindings),
                                   [key](const SeekBinding& binding) { return binding.key == key; });
  return found == std::end(kSeekBindings) ? nullptr : found;
}

// The seek the key named `key` asks for, if any, paused or not.
constexpr std::optional<SeekKey> seekKeyBoundTo(std::string_view key, bool paused) {
  const SeekBinding* found = seekBindingOf(key);
  if (!found || (found->taken == SeekKeyTaken::WhilePaused && !paused)) return std::nullopt;
  return found->seek;
}

// Whether the key, pressed now, pauses the show before it seeks.
constexpr bool seekKeyPausesFirst(std::string_view key, bool paused) {
  const SeekBinding* found = seekBindingOf(key);
  return found && found->taken == SeekKeyTaken::PausingFirst && !paused;
}

}  // namespace vantrel
