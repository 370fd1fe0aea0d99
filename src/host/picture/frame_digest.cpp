// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/frame_digest.h"

#include "host/picture/screen_renderer.h"

namespace vantrel {

// Reduces a picture to hashes: graphics by their colour indices, so a change of palette alone
// shows only in dacHash, and text by its rendered pixels, which depend on the retrace.
uint32_t pictureHash(const Frame& picture, int64_t retrace, RgbFrame& textScratch) {
  if (picture.mode != FrameMode::Text) return wordHash(picture.indices.data(), kGraphicsBytes);
  renderScreen(picture, retrace, textScratch);
  return wordHash(textScratch.pixels.data(), textScratch.pixels.size() * sizeof textScratch.pixels[0]);
}

uint32_t dacHash(const Frame& picture) { return wordHash(picture.dac.data(), picture.dac.size_bytes()); }

}  // namespace vantrel
