// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/palette.h"

#include <algorithm>
#include <array>

#include "display/machine.h"

namespace vantrel {
namespace {

// Keeps the low eight bits and does not clamp, so a shade has to return a value that already fits
// a byte.
uint8_t component(int value) { return static_cast<uint8_t>(value); }

// The saved palette through `shade`, as the 768 values the data port takes.
template <class Shade>
std::array<uint8_t, 768> shaded(const SavedPalette& store, Shade shade) {
  std::array<uint8_t, 768> values;
  for (int i = 0; i < 256; ++i) {
    values[3 * i] = component(shade(store.savedR[i]));
    values[3 * i + 1] = component(shade(store.savedG[i]));
    values[3 * i + 2] = component(shade(store.savedB[i]));
  }
  return values;
}

}  // namespace

void savePalette(Machine& pc, SavedPalette& store, SaveMode mode) {
  Dac& dac = pc.vga().dac();
  // One read index serves all 768 reads, which rely on the DAC stepping through red, green and
  // blue and on to the next entry.
  dac.setReadIndex(0);
  for (int i = 0; i < 256; ++i) {
    store.savedR[i] = dac.readData();
    store.savedG[i] = dac.readData();
    store.savedB[i] = dac.readData();
  }
  // No write index is set: 768 equal values reach every component anyway.
  if (mode != SaveMode::KeepShown) {
    const uint8_t value = mode == SaveMode::BlankToBlack ? 0 : 63;
    for (int i = 0; i < 768; ++i) dac.writeData(value);
  }
}

void fadePalette(Machine& pc, const SavedPalette& store, FadeMode mode) {
  Dac& dac = pc.vga().dac();
  for (int pass = 0; pass < 64; ++pass) {
    // n counts up when fading out and down otherwise, so the last pass of a fade in has n = 0 and
    // writes the stored colours. At n = 40 a stored 50 becomes 10 against black and stays 50
    // against white, while a stored 12 becomes 0 or 40.
    const int n = mode == FadeMode::OutToBlack ? pass : 63 - pass;
    auto faded = [mode, n](int s) { return mode == FadeMode::InFromWhite ? std::max(s, n) : std::max(s - n, 0); };
    // With the index set ahead of the wait, only data writes are left once the retrace begins.
    dac.setWriteIndex(0);
    pc.waitRetrace();
    dac.writeData(shaded(store, faded));
  }
}

void rotateSavedPalette(SavedPalette& store) {
  // Rotating the reversed range by one brings the last entry to the front: 1 2 3 4 becomes 4 1 2
  // 3.
  for (auto* channel : {&store.savedR, &store.savedG, &store.savedB})
    std::rotate(channel->rbegin(), channel->rbegin() + 1, channel->rend());
}

void writeLightenedPalette(Machine& pc, const SavedPalette& store, int16_t level) {
  Dac& dac = pc.vga().dac();
  dac.setWriteIndex(0);
  dac.writeData(shaded(store, [level](int s) { return std::max<int>(s, level); }));
}

void writeFadedPalette(Machine& pc, const SavedPalette& store, int16_t& level, int16_t fadeStep) {
  // The level may pass below zero: 3 with a step of 5 ends at -2 and then stays, and the maximum
  // leaves components of 0 and up unchanged.
  if (level > 0) level = static_cast<int16_t>(level - fadeStep);
  writeLightenedPalette(pc, store, level);
}

}  // namespace vantrel
