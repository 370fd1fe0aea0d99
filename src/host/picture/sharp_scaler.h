// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scales a picture to any size the way a "sharp bilinear" filter does: an
// integer nearest-neighbour enlargement, then linear filtering to the final
// size. Only the seams between source pixels are blended, so the picture is
// unblurred at exact multiples and evenly weighted everywhere else.
#include <cstdint>
#include <span>
#include <vector>

#include "host/picture/rgb_frame.h"

namespace vantrel {

class SharpScaler {
 public:
  // Writes picture scaled to width x height into `out`, `pitch` pixels per row.
  void scale(const RgbFrame& picture, int width, int height, uint32_t* out, int pitch);
  // The same, where `out` holds this size's scaling of a picture that
  // differs from this one only in the source rows marked in `changedRows`
  // (one flag per source row): only the output rows those reach are written.
  void scaleChangedRows(const RgbFrame& picture, int width, int height, uint32_t* out, int pitch,
                        std::span<const uint8_t> changedRows);

 private:
  // Where one output pixel samples: two neighbouring source pixels and the
  // weight (0..256) of the second.
  struct Tap {
    int first, second, weight;
  };
  static void taps(int source, int target, std::vector<Tap>& out);
  void prepare(const RgbFrame& picture, int width, int height);
  void scaleRows(const RgbFrame& picture, uint32_t* out, int pitch, std::span<const uint8_t> changedRows);

  int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
  std::vector<Tap> columns_, rows_;
  int columnsRepeat_ = 0;          // each source column repeated this often, when the width is a multiple
  std::vector<uint32_t> widened_;  // every source row scaled to the output width, unless columnsRepeat_
  std::vector<uint32_t> seam_;     // a blended source row, when columnsRepeat_
};

}  // namespace vantrel
