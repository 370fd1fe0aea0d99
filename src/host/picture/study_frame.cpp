// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/study_frame.h"

#include <algorithm>

#include "host/picture/screen_renderer.h"
#include "host/picture/study_panels.h"

namespace vantrel {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// Each canvas pixel as a scale x scale block at (x, y) of `out`.
void enlarge(const RgbFrame& canvas, int scale, int x, int y, RgbFrame& out) {
  for (int row = 0; row < canvas.height; ++row) {
    const uint32_t* from = canvas.pixels.data() + static_cast<size_t>(row) * canvas.width;
    uint32_t* first = out.pixels.data() + static_cast<size_t>(y + row * scale) * out.width + x;
    uint32_t* to = first;
    for (int column = 0; column < canvas.width; ++column) to = std::fill_n(to, scale, from[column]);
    for (int copy = 1; copy < scale; ++copy)
      std::copy_n(first, canvas.width * scale, first + static_cast<ptrdiff_t>(copy) * out.width);
  }
}

}  // namespace

void StudyFramePainter::paint(const Frame& picture, int64_t retrace, const StudyFrameLayout& layout, RgbFrame& out) {
  out.resize(layout.width, layout.height);
  std::fill(out.pixels.begin(), out.pixels.end(), kBlack);
  renderScreen(picture, retrace, screen_);
  const FrameArea& p = layout.picture;
  scaler_.scale(screen_, p.width, p.height, out.pixels.data() + static_cast<size_t>(p.y) * out.width + p.x, out.width);
  // The panels' palette is the picture's own DAC, as in the window.
  static const StudySnapshot kNothingToStudy;
  drawStudyPanels(picture.study ? *picture.study : kNothingToStudy, picture, {}, panels_);
  enlarge(panels_, layout.panelScale, layout.panels.x, layout.panels.y, out);
}

}  // namespace vantrel
