// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A copy of a Frame that stays valid after the picture it was taken from
// changes: what a host shows again later (a held picture).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/frame.h"
#include "host/study_snapshot.h"

namespace vantrel {

class FrameCopy {
 public:
  void hold(const Frame& picture);
  bool empty() const { return !held_; }
  // Valid until the next hold().
  const Frame& frame() const { return frame_; }

 private:
  bool held_ = false;
  Frame frame_;
  std::vector<uint8_t> indices_;
  std::vector<TextCell> cells_;
  std::array<DacEntry, 256> dac_{};
  std::vector<uint8_t> textColourEntries_;
  std::optional<StudySnapshot> study_;
};

}  // namespace vantrel
