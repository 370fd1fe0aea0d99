// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a monitor receives at a retrace, and all the host ever sees of the
// emulated PC's picture: the mode, then either the 64,000 colour indices of
// the 320x200 mode or the 80x25 text cells with the cursor, and the 256
// entries of the DAC (6-bit components). A Frame views memory it does not
// own; it is valid until the picture changes.
#include <array>
#include <cstdint>
#include <span>

namespace vantrel {

struct StudySnapshot;

inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
inline constexpr int kGraphicsBytes = kGraphicsWidth * kGraphicsHeight;  // 64,000
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

using DacEntry = std::array<uint8_t, 3>;  // red, green, blue, 0..63

struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;  // light grey on black
};

enum class FrameMode : uint8_t { Text, Graphics };

struct Frame {
  FrameMode mode = FrameMode::Text;
  // The kGraphicsBytes colour indices, row by row: the picture in graphics
  // mode; in text mode unshown, but kept for dumps.
  std::span<const uint8_t> indices;
  // The kTextColumns * kTextRows cells, row by row, and the cursor: the
  // picture in text mode.
  std::span<const TextCell> cells;
  int cursorColumn = 0, cursorRow = 0;
  std::span<const DacEntry> dac;  // 256 entries
  // Text: the DAC entry each of the 16 text colours shows through.
  std::span<const uint8_t> textColourEntries;
  // What the study view shows beside this picture, where the host filled
  // it for a capture that draws the panels; nothing otherwise.
  const StudySnapshot* study = nullptr;
};

// A graphics-mode frame of these indices and DAC entries.
inline Frame graphicsFrame(std::span<const uint8_t> indices, std::span<const DacEntry> dac) {
  Frame frame;
  frame.mode = FrameMode::Graphics;
  frame.indices = indices;
  frame.dac = dac;
  return frame;
}

// The 6-bit to 8-bit conversion of every picture: bit replication, so that
// 0, 21, 42, 63 show as 0, 85, 170, 255.
constexpr uint8_t expand6to8(uint8_t c) { return static_cast<uint8_t>((c << 2) | (c >> 4)); }

}  // namespace vantrel
