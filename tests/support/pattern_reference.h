// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Slow references for the pattern kernels, written straight from the
// pattern definitions: each pixel worked out on its own in the show's
// signed 16-bit words, every table entry looked up where the definition
// names it (and bounds-checked), and the frame-buffer offset walked as the
// show walks it. Nothing here calls a kernel or a kernel's helper; the
// tables are the real ones, which have tests of their own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "show/frame_terms.h"
#include "show/tables.h"

namespace vantrel::testing {

// A signed 16-bit word: every operation wraps to 16 bits, products too.
struct Word {
  int16_t value;
  Word(int v) : value(static_cast<int16_t>(v)) {}  // implicit: constants and ints become words
};
inline Word operator+(Word a, Word b) { return a.value + b.value; }
inline Word operator*(Word a, Word b) { return a.value * b.value; }
inline Word operator^(Word a, Word b) { return a.value ^ b.value; }
inline Word operator|(Word a, Word b) { return a.value | b.value; }
inline Word operator&(Word a, Word b) { return a.value & b.value; }
inline bool operator>(Word a, Word b) { return a.value > b.value; }

// What a pixel receives.
inline uint8_t low8(Word w) { return static_cast<uint8_t>(w.value); }

// table[i]; an index outside the table throws instead of reading past it.
template <size_t N>
Word entry(const std::array<int16_t, N>& table, Word i) {
  return table.at(static_cast<size_t>(i.value));
}

inline Word sin320(const Tables& t, Word i) { return entry(t.sin320, i); }
inline Word cos320(const Tables& t, Word i) { return entry(t.cos320, i); }
inline Word sin200(const Tables& t, Word i) { return entry(t.sin200, i); }
inline Word cos200(const Tables& t, Word i) { return entry(t.cos200, i); }

// The value of pixel (x, r) of a pattern for the frame's terms.
using PixelValue = Word (*)(const Tables& t, const FrameTerms& f, Word x, Word r);

// Draws a whole frame into the 64 KiB frame-buffer window.
using Painter = std::function<void(const FrameTerms& f, uint8_t* window)>;

// The even-row walk: the offset starts at 0, moves on one byte per pixel
// and passes over a row after each row; rows r = 0, 2, .., lastRow.
inline void paintEvenRows(PixelValue pixel, const FrameTerms& f, uint8_t* window, int lastRow = 198) {
  uint16_t offset = 0;
  for (int r = 0; r <= lastRow; r += 2) {
    for (int x = 0; x < 320; ++x) window[offset++] = low8(pixel(*f.tables, f, x, r));
    offset = static_cast<uint16_t>(offset + 320);
  }
}

inline Painter evenRows(PixelValue pixel) {
  return [pixel](const FrameTerms& f, uint8_t* window) { paintEvenRows(pixel, f, window); };
}

// The coordinates shifted by the two sine offsets.
inline Word u(const Tables& t, const FrameTerms& f, Word x) { return x + entry(t.wave640, f.pX); }
inline Word v(const Tables& t, const FrameTerms& f, Word r) { return r + entry(t.wave400, f.pY); }

// Patterns that more than one scene shows.
inline Word xorField(const Tables& t, const FrameTerms& f, Word x, Word r) { return u(t, f, x) ^ v(t, f, r); }

inline Word productField(const Tables& t, const FrameTerms& f, Word x, Word r) { return u(t, f, x) * v(t, f, r); }

inline Word crossXorField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word uu = u(t, f, x), vv = v(t, f, r);
  return (uu + Word(320) * vv) ^ (Word(320) * uu + vv);
}

inline Word threeWaveSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  return cos320(t, x + f.p1) + cos320(t, Word(f.p3) + x) + cos200(t, r + f.p2);
}

inline Word diagonalSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  return cos320(t, x + f.p1) + cos320(t, r + x) + cos200(t, r + f.p2) + cos320(t, f.p3);
}

}  // namespace vantrel::testing
