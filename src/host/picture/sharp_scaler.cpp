// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace vantrel {
namespace {

uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t rbA = a & 0xFF00FF, rbB = b & 0xFF00FF, gA = a & 0xFF00, gB = b & 0xFF00;
  const uint32_t w = weight, v = 256 - w;
  const uint32_t rb = ((rbA * v + rbB * w) >> 8) & 0xFF00FF;
  const uint32_t g = ((gA * v + gB * w) >> 8) & 0xFF00;
  return 0xFF000000u | rb | g;
}

// Byte by byte, in 16 bits (255 * 256 fits), so that the compiler
// vectorises it; opaque alpha stays opaque.
void blendRows(const uint32_t* a32, const uint32_t* b32, uint32_t* out32, int count, uint32_t weight) {
  const auto* __restrict a = reinterpret_cast<const uint8_t*>(a32);
  const auto* __restrict b = reinterpret_cast<const uint8_t*>(b32);
  auto* __restrict out = reinterpret_cast<uint8_t*>(out32);
  const auto w = static_cast<uint16_t>(weight), v = static_cast<uint16_t>(256 - weight);
  for (int i = 0; i < count * 4; ++i) out[i] = static_cast<uint8_t>((a[i] * v + b[i] * w) >> 8);
}

// Each source pixel Repeat times over; a fixed count lets the compiler
// unroll and vectorise the copies.
template <int Repeat>
void repeatPixels(const uint32_t* __restrict in, int count, uint32_t* __restrict out) {
  for (int x = 0; x < count; ++x)
    for (int k = 0; k < Repeat; ++k) out[x * Repeat + k] = in[x];
}

// Three times over, the default window's width (960 of 320): a stride of
// three defeats the compiler's vectoriser, so four pixels are spread over
// three vectors by shuffles.
template <>
void repeatPixels<3>(const uint32_t* __restrict in, int count, uint32_t* __restrict out) {
  using Pixels = uint32_t __attribute__((vector_size(16)));
  int x = 0;
  for (; x + 4 <= count; x += 4, out += 12) {
    Pixels p;
    std::memcpy(&p, in + x, sizeof p);
#if defined(__clang__)
    const Pixels first = __builtin_shufflevector(p, p, 0, 0, 0, 1), second = __builtin_shufflevector(p, p, 1, 1, 2, 2),
                 third = __builtin_shufflevector(p, p, 2, 3, 3, 3);
#else
    const Pixels first = __builtin_shuffle(p, Pixels{0, 0, 0, 1}), second = __builtin_shuffle(p, Pixels{1, 1, 2, 2}),
                 third = __builtin_shuffle(p, Pixels{2, 3, 3, 3});
#endif
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + 4, &second, sizeof second);
    std::memcpy(out + 8, &third, sizeof third);
  }
  for (; x < count; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
}

// The window sizes of scales 1 to 6 get a copy loop of their own.
void repeatPixels(const uint32_t* in, int count, int repeat, uint32_t* out) {
  switch (repeat) {
    case 1: std::memcpy(out, in, static_cast<size_t>(count) * sizeof(uint32_t)); return;
    case 2: repeatPixels<2>(in, count, out); return;
    case 3: repeatPixels<3>(in, count, out); return;
    case 4: repeatPixels<4>(in, count, out); return;
    case 5: repeatPixels<5>(in, count, out); return;
    case 6: repeatPixels<6>(in, count, out); return;
    default:
      for (int x = 0; x < count; ++x, out += repeat) std::fill_n(out, repeat, in[x]);
  }
}

}  // namespace

void SharpScaler::taps(int source, int target, std::vector<Tap>& out) {
  out.resize(static_cast<size_t>(target));
  const int factor = std::max(1, target / source);  // the integer enlargement
  const int64_t enlarged = int64_t(source) * factor;
  for (int i = 0; i < target; ++i) {
    // Centre of output pixel i in enlarged pixels, in 1/256ths, less half a pixel.
    const int64_t position = std::max<int64_t>(((2 * i + 1) * enlarged * 256) / (2 * target) - 128, 0);
    const int64_t left = std::min<int64_t>(position >> 8, enlarged - 1);
    const int64_t right = std::min<int64_t>(left + 1, enlarged - 1);
    const int first = static_cast<int>(left / factor), second = static_cast<int>(right / factor);
    out[static_cast<size_t>(i)] = Tap{first, second, first == second ? 0 : static_cast<int>(position & 255)};
  }
}

void SharpScaler::prepare(const RgbFrame& picture, int width, int height) {
  if (picture.width == sourceWidth_ && picture.height == sourceHeight_ && width == width_ && height == height_) return;
  sourceWidth_ = picture.width;
  sourceHeight_ = picture.height;
  width_ = width;
  height_ = height;
  taps(sourceWidth_, width_, columns_);
  taps(sourceHeight_, height_, rows_);
  columnsRepeat_ = width_ % sourceWidth_ == 0 ? width_ / sourceWidth_ : 0;
  if (columnsRepeat_ > 0)
    seam_.resize(static_cast<size_t>(sourceWidth_));
  else
    widened_.resize(static_cast<size_t>(sourceHeight_) * static_cast<size_t>(width_));
}

void SharpScaler::scale(const RgbFrame& picture, int width, int height, uint32_t* out, int pitch) {
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;
  prepare(picture, width, height);
  scaleRows(picture, out, pitch, {});
}

void SharpScaler::scaleChangedRows(const RgbFrame& picture, int width, int height, uint32_t* out, int pitch,
                                   std::span<const uint8_t> changedRows) {
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const bool sameSize =
      picture.width == sourceWidth_ && picture.height == sourceHeight_ && width == width_ && height == height_;
  prepare(picture, width, height);
  // After a change of size the widened rows and `out` hold nothing to keep.
  scaleRows(
      picture, out, pitch,
      sameSize && changedRows.size() == static_cast<size_t>(sourceHeight_) ? changedRows : std::span<const uint8_t>{});
}

// All rows when `changedRows` is empty; otherwise those reached by a change.
void SharpScaler::scaleRows(const RgbFrame& picture, uint32_t* out, int pitch, std::span<const uint8_t> changedRows) {
  const auto changed = [&](int sourceRow) {
    return changedRows.empty() || changedRows[static_cast<size_t>(sourceRow)];
  };
  const auto reached = [&](const Tap& t) { return changed(t.first) || (t.weight != 0 && changed(t.second)); };
  if (columnsRepeat_ > 0) {
    // Columns are whole copies, so a row blended at the source's width and
    // then widened is the row the two widened rows blend to: each output
    // row costs one source row's work and one pass of stores.
    for (int y = 0; y < height_; ++y) {
      const Tap& t = rows_[static_cast<size_t>(y)];
      if (!reached(t)) continue;
      const uint32_t* row = picture.pixels.data() + static_cast<size_t>(t.first) * sourceWidth_;
      if (t.weight != 0) {
        blendRows(row, picture.pixels.data() + static_cast<size_t>(t.second) * sourceWidth_, seam_.data(), sourceWidth_,
                  static_cast<uint32_t>(t.weight));
        row = seam_.data();
      }
      repeatPixels(row, sourceWidth_, columnsRepeat_, out + static_cast<size_t>(y) * pitch);
    }
    return;
  }
  for (int y = 0; y < sourceHeight_; ++y) {
    if (!changed(y)) continue;
    const uint32_t* in = picture.pixels.data() + static_cast<size_t>(y) * sourceWidth_;
    uint32_t* row = widened_.data() + static_cast<size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) {
      const Tap& t = columns_[static_cast<size_t>(x)];
      row[x] = t.weight ? blend(in[t.first], in[t.second], uint32_t(t.weight)) : in[t.first];
    }
  }
  for (int y = 0; y < height_; ++y) {
    const Tap& t = rows_[static_cast<size_t>(y)];
    if (!reached(t)) continue;
    const uint32_t* a = widened_.data() + static_cast<size_t>(t.first) * width_;
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    if (t.weight == 0) {
      std::memcpy(row, a, static_cast<size_t>(width_) * sizeof(uint32_t));
      continue;
    }
    blendRows(a, widened_.data() + static_cast<size_t>(t.second) * width_, row, width_,
              static_cast<uint32_t>(t.weight));
  }
}

}  // namespace vantrel
