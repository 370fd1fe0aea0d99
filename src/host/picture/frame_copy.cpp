// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/frame_copy.h"

#include <algorithm>

namespace vantrel {

// Makes a picture outlast its source by copying the data behind its views into members, then
// aiming the copied frame at those members.
void FrameCopy::hold(const Frame& picture) {
  indices_.assign(picture.indices.begin(), picture.indices.end());
  cells_.assign(picture.cells.begin(), picture.cells.end());
  std::copy_n(picture.dac.begin(), std::min(picture.dac.size(), dac_.size()), dac_.begin());
  textColourEntries_.assign(picture.textColourEntries.begin(), picture.textColourEntries.end());
  // This also copies views into the caller's data, so each must be repointed afterwards.
  frame_ = picture;
  frame_.indices = indices_;
  frame_.cells = cells_;
  frame_.dac = dac_;
  frame_.textColourEntries = textColourEntries_;
  if (picture.study) {
    study_ = *picture.study;
    frame_.study = &*study_;
  }
  held_ = true;
}

}  // namespace vantrel
