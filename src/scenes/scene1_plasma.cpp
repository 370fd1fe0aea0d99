// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenes/scene1_plasma.h"

namespace vantrel {
namespace {

// Writes cos320[x] + v for x = from..to at k, moving k on.
inline void writeRun(uint8_t* frameBuffer, uint16_t& k, const int16_t* cos320, int from, int to, int v) {
  uint8_t* out = frameBuffer + k;
  for (int x = from; x <= to; ++x) out[x - from] = static_cast<uint8_t>(cos320[x] + v);
  if (to >= from) k = static_cast<uint16_t>(k + (to - from + 1));
}

}  // namespace

void drawLogoPlasma(const FrameTerms& f, uint8_t* frameBuffer) {
  const int16_t* cos320 = f.tables->cos320.data();
  const LogoEdges& logo = *f.logo;
  const int base = cos320[f.p3 + f.p1];
  uint16_t k = 0;  // the running offset: 16 bits, like the window it walks
  for (int y = 0; y < kFirstLogoRow; y += 2) {
    writeRun(frameBuffer, k, cos320, 0, 319, cos320[y] + base);
    k = static_cast<uint16_t>(k + 320);
  }
  for (int y = kFirstLogoRow; y < 200; y += 2) {
    const int v = cos320[y] + base;
    writeRun(frameBuffer, k, cos320, 0, logo.logoLeft[y], v);
    k = static_cast<uint16_t>(k + logo.logoWidth[y]);
    writeRun(frameBuffer, k, cos320, logo.logoRight[y], 319, v);
    k = static_cast<uint16_t>(k + 320);
  }
}

}  // namespace vantrel
