// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One frame of a capture with the study view: the picture as the monitor
// shows it, scaled by the sharp rule into its area, and the panels the
// window draws beside it for the same retrace (drawStudyPanels, from the
// same snapshot), each canvas pixel repeated into a whole block. The rest
// of the frame is black.
#include <cstdint>

#include "host/frame.h"
#include "host/picture/rgb_frame.h"
#include "host/picture/sharp_scaler.h"
#include "host/picture/study_frame_layout.h"
#include "host/study_snapshot.h"

namespace vantrel {

class StudyFramePainter {
 public:
  // The panels from the picture's own snapshot (Frame::study; empty
  // panels without one). `retrace` drives the text screen's blinking.
  // `out` is made the layout's size.
  void paint(const Frame& picture, int64_t retrace, const StudyFrameLayout& layout, RgbFrame& out);

 private:
  RgbFrame screen_, panels_;
  SharpScaler scaler_;
};

}  // namespace vantrel
