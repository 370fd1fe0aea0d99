// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The study view's panels on the page: drawn for each picture the page is
// handed, in step with it, while the page shows them, and handed over only
// when what they show has changed (most retraces of a still picture, and
// all of a pause, change nothing). Closed, they cost one question to the
// page a picture.
#include <cstdint>
#include <vector>

#include "host/frame.h"
#include "host/picture/rgb_frame.h"
#include "host/picture/study_panels.h"
#include "host/study_snapshot.h"

namespace vantrel {

class WebStudyView {
 public:
  void setSource(StudySource source) { source_ = std::move(source); }
  // `shown` is the picture handed to the page for `retrace`.
  void present(const Frame& shown, int64_t retrace);

 private:
  // Everything the panels are drawn from.
  struct Inputs {
    int opened = -1;  // -1: nothing handed since the view was closed
    StudySnapshot snapshot;
    FrameMode mode = FrameMode::Text;
    std::vector<DacEntry> dac;
    StudyPointer pointer;
    int pointedIndex = -1;  // the picture's index under the pointer
    bool operator==(const Inputs&) const = default;
  };

  StudySource source_;
  Inputs wanted_, handed_;
  RgbFrame canvas_;
  RgbFrame handedCanvas_;  // stays in place while the page may read it
};

}  // namespace vantrel
