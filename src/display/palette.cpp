#include "display/palette.h"

#include <algorithm>

#include "display/machine.h"

namespace vantrel {
namespace {

uint8_t component(int value) { return static_cast<uint8_t>(value); }

}  // namespace

void savePalette(Machine& pc, SavedPalette& store, SaveMode mode) {
  Dac& dac = pc.vga().dac();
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
    const int n = mode == FadeMode::OutToBlack ? pass : 63 - pass;
    auto faded = [mode, n](int s) { return mode == FadeMode::InFromWhite ? std::max(s, n) : std::max(s - n, 0); };
    dac.setWriteIndex(0);
    pc.waitRetrace();
    for (int i = 0; i < 256; ++i) {
      dac.writeData(component(faded(store.savedR[i])));
      dac.writeData(component(faded(store.savedG[i])));
      dac.writeData(component(faded(store.savedB[i])));
    }
  }
}

void rotateSavedPalette(SavedPalette& store) {
  for (auto* channel : {&store.savedR, &store.savedG, &store.savedB})
    std::rotate(channel->rbegin(), channel->rbegin() + 1, channel->rend());
}

void writeLightenedPalette(Machine& pc, const SavedPalette& store, int16_t level) {
  Dac& dac = pc.vga().dac();
  dac.setWriteIndex(0);
  for (int i = 0; i < 256; ++i) {
    dac.writeData(component(std::max<int>(store.savedR[i], level)));
    dac.writeData(component(std::max<int>(store.savedG[i], level)));
    dac.writeData(component(std::max<int>(store.savedB[i], level)));
  }
}

void writeFadedPalette(Machine& pc, const SavedPalette& store, int16_t& level, int16_t fadeStep) {
  if (level > 0) level = static_cast<int16_t>(level - fadeStep);
  writeLightenedPalette(pc, store, level);
}

}  // namespace vantrel
