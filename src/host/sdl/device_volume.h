// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's volume: a level of 0 to 100 % in steps of 10 and a mute
// that keeps the level. It scales what the sound device plays, after the
// music engine has rendered it, so the engine's own samples (recordings,
// dumps, the song's figures) never change with it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrel {

class DeviceVolume {
 public:
  static constexpr int kStepPercent = 10;
  static constexpr int kFullPercent = 100;

  // `percent` is clamped to 0..100.
  explicit DeviceVolume(int percent = kFullPercent);

  // A step up (+1) or down (-1); a step unmutes.
  void step(int steps);
  void toggleMute() { muted_ = !muted_; }

  int percent() const { return percent_; }
  bool muted() const { return muted_; }
  // What the device multiplies by: the level, or 0 while muted.
  int gainPercent() const { return muted_ ? 0 : percent_; }
  // "volume 60%", "muted (volume 60%)"
  std::string text() const;

 private:
  int percent_;
  bool muted_ = false;
};

// Multiplies `count` samples by gainPercent / 100, rounding toward zero;
// at 100 % they stay exactly as they are.
void scaleSamples(int16_t* samples, size_t count, int gainPercent);

}  // namespace vantrel
