// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/logo_scan.h"

namespace vantrel {
namespace {

void recordEdges(const uint8_t* frameBuffer, LogoEdges& edges) {
  for (int y = kFirstLogoRow; y < Vga::kHeight; ++y) {
    const uint8_t* row = frameBuffer + y * Vga::kWidth;
    int left = 0;
    while (left < Vga::kWidth && row[left] == 0) ++left;
    // An unlit row must be left here: the scan from the right stops only at a lit pixel.
    if (left == Vga::kWidth) continue;
    int right = Vga::kWidth - 1;
    while (row[right] == 0) --right;  // stops at `left` at the latest
    // With outermost lit columns 100 and 200 the three entries become 99, 100 and 200. A row lit
    // from column 0 stores -1, so the entries must be signed.
    edges.logoLeft[y] = static_cast<int16_t>(left - 1);
    edges.logoWidth[y] = static_cast<int16_t>(right - edges.logoLeft[y] - 1);
    edges.logoRight[y] = static_cast<int16_t>(right);
  }
}

}  // namespace

void scanLogo(Machine& pc, const char* picture, SavedPalette& palette, LogoEdges& edges) {
  Vga& vga = pc.vga();
  vga.setGraphicsMode();
  vga.clearFrameBuffer();
  vga.dac().setWriteIndex(0);
  // The DAC goes black before the picture is loaded, which keeps it unseen.
  for (int i = 0; i < 768; ++i) vga.dac().writeData(0);
  palette = SavedPalette{};
  loadPicture(pc.files(), picture, vga.frameBuffer());
  recordEdges(vga.frameBuffer(), edges);
  vga.clearFrameBuffer();
}

}  // namespace vantrel
