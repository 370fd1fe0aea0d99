// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/on_screen_note.h"

namespace vantrel {
namespace {
constexpr int kCornerGap = 8;
}

void OnScreenNote::show(std::string text, int64_t nowNs, int64_t forNs) {
  text_ = std::move(text);
  // No timer clears the text; visible() turns false once the clock reaches this moment.
  untilNs_ = nowNs + forNs;
}

OverlayRect OnScreenNote::place(const OverlayCanvas& canvas) const {
  OverlayRect box = canvas.textBoxSize({text_});
  // On a 640x400 canvas "volume 60%" needs a box 88 wide, so x is 640 - 88 - 8 = 544.
  box.x = canvas.width() - box.w - kCornerGap * canvas.dot();
  box.y = kCornerGap * canvas.dot();
  return box;
}

void OnScreenNote::paint(OverlayCanvas& canvas) const {
  // A note cut short could say another thing (a volume of 10 for 100):
  // one that does not fit is left out.
  const OverlayRect box = place(canvas);
  if (canvas.fits(box)) canvas.textBox(box.x, box.y, {text_});
}

}  // namespace vantrel
