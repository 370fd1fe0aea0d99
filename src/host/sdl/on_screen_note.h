// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A short line the window shows over the picture for a moment (the volume,
// a screenshot's file name), in the top right corner.
#include <cstdint>
#include <string>

#include "host/sdl/overlay_canvas.h"

namespace vantrel {

class OnScreenNote {
 public:
  // Shows `text` from `nowNs` for `forNs`, in place of any note before it.
  void show(std::string text, int64_t nowNs, int64_t forNs);
  bool visible(int64_t nowNs) const { return nowNs < untilNs_; }
  const std::string& text() const { return text_; }
  // Where it goes on a canvas of this size.
  OverlayRect place(const OverlayCanvas& canvas) const;
  void paint(OverlayCanvas& canvas) const;

 private:
  std::string text_;
  int64_t untilNs_ = 0;
};

}  // namespace vantrel
