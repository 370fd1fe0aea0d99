// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/seek_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantrel {
namespace {

TEST(SeekKeyTable, ArrowsPagesAndHomeAlwaysStepKeysOnlyWhilePaused) {
  struct Case {
    std::string_view key;
    std::optional<SeekKey> running, paused;
  };
  const Case cases[] = {
      {"ArrowRight", SeekKey::NextPhase, SeekKey::NextPhase},
      {"ArrowLeft", SeekKey::PreviousPhase, SeekKey::PreviousPhase},
      {"PageDown", SeekKey::NextScene, SeekKey::NextScene},
      {"PageUp", SeekKey::PreviousScene, SeekKey::PreviousScene},
      {"Home", SeekKey::FirstPhase, SeekKey::FirstPhase},
      {"ArrowUp", SeekKey::TimeForward, SeekKey::TimeForward},
      {"ArrowDown", SeekKey::TimeBack, SeekKey::TimeBack},
      // '.' while the show runs pauses it first (seekKeyPausesFirst);
      // ',' is typed then.
      {"Period", SeekKey::StepForward, SeekKey::StepForward},
      {"Comma", std::nullopt, SeekKey::StepBack},
      {"Digit1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seekKeyBoundTo(c.key, false), c.running) << c.key;
    EXPECT_EQ(seekKeyBoundTo(c.key, true), c.paused) << c.key;
  }
}

TEST(SeekKeyTable, OnlyPeriodPausesFirstAndOnlyWhileTheShowRuns) {
  for (const SeekBinding& binding : kSeekBindings) {
    EXPECT_EQ(seekKeyPausesFirst(binding.key, false), binding.key == "Period") << binding.key;
    EXPECT_FALSE(seekKeyPausesFirst(binding.key, true)) << binding.key;
  }
  EXPECT_FALSE(seekKeyPausesFirst("KeyP", false));
}

// A timeline's clicks are the seeks without a key.
TEST(SeekKeyTable, EverySeekButAClickHasOneKeyAndNoKeyTwoSeeks) {
  std::set<SeekKey> seeks;
  std::set<std::string_view> keys;
  for (const SeekBinding& binding : kSeekBindings) {
    EXPECT_NE(binding.seek, SeekKey::ToPhase) << binding.key;
    EXPECT_NE(binding.seek, SeekKey::ToSongTime) << binding.key;
    EXPECT_TRUE(seeks.insert(binding.seek).second) << "a second key for the seek of " << binding.key;
    EXPECT_TRUE(keys.insert(binding.key).second) << binding.key << " is bound twice";
  }
  // The clicks' seeks are the last.
  for (int seek = 0; seek < int(SeekKey::ToPhase); ++seek)
    EXPECT_TRUE(seeks.contains(SeekKey(seek))) << "no key for seek " << seek;
}

// The show reads 1 to 6 at the menu, from the top row or the keypad, and
// Esc at any time: a seek on one of them would take it from the show.
TEST(SeekKeyTable, NoneIsAKeyTheShowReads) {
  const std::set<std::string_view> showKeys = {"Escape",  "Digit1",  "Digit2",  "Digit3",  "Digit4",
                                               "Digit5",  "Digit6",  "Numpad1", "Numpad2", "Numpad3",
                                               "Numpad4", "Numpad5", "Numpad6"};
  for (const SeekBinding& binding : kSeekBindings) EXPECT_FALSE(showKeys.contains(binding.key)) << binding.key;
}

}  // namespace
}  // namespace vantrel
