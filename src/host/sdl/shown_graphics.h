// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The graphics picture a window shows, kept to tell whether the next one is
// the same: the colour indices and the DAC. Text screens blink with the
// clock, so they never count as the same.
#include <algorithm>
#include <array>
#include <cstddef>

#include "host/frame.h"

namespace vantrel {

class ShownGraphics {
 public:
  bool sameGraphics(const Frame& picture) const {
    return valid_ && picture.mode == FrameMode::Graphics && picture.indices.size() == indices_.size() &&
           std::equal(indices_.begin(), indices_.end(), picture.indices.begin()) && picture.dac.size() == dac_.size() &&
           std::equal(dac_.begin(), dac_.end(), picture.dac.begin());
  }
  // Which rows of `picture` differ from the one kept, one flag per row;
  // false when that cannot tell (another mode, another DAC, nothing kept),
  // and every row is to be drawn.
  bool changedRows(const Frame& picture, std::array<uint8_t, kGraphicsHeight>& rows) const {
    if (!valid_ || picture.mode != FrameMode::Graphics || picture.indices.size() != indices_.size() ||
        picture.dac.size() != dac_.size() || !std::equal(dac_.begin(), dac_.end(), picture.dac.begin()))
      return false;
    for (size_t y = 0; y < rows.size(); ++y) {
      const auto row = indices_.begin() + static_cast<std::ptrdiff_t>(y * kGraphicsWidth);
      rows[y] = !std::equal(row, row + kGraphicsWidth,
                            picture.indices.begin() + static_cast<std::ptrdiff_t>(y * kGraphicsWidth));
    }
    return true;
  }
  // Whether the picture kept last is a graphics one.
  bool graphics() const { return valid_; }
  void keep(const Frame& picture) {
    valid_ = picture.mode == FrameMode::Graphics && picture.indices.size() == indices_.size() &&
             picture.dac.size() == dac_.size();
    if (!valid_) return;
    std::copy(picture.indices.begin(), picture.indices.end(), indices_.begin());
    std::copy(picture.dac.begin(), picture.dac.end(), dac_.begin());
  }

 private:
  bool valid_ = false;
  std::array<uint8_t, kGraphicsBytes> indices_{};
  std::array<DacEntry, 256> dac_{};
};

}  // namespace vantrel
