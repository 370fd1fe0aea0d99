// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The CP437 8x16 console font, embedded at build time, read by our own PSF1
// reader: 256 glyphs of 16 scan lines, bit 7 the leftmost dot.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel {

using Glyph = std::array<uint8_t, 16>;
using Font = std::array<Glyph, 256>;

// Parses a PSF1 font of 8x16 glyphs; nullopt for anything else.
std::optional<Font> readPsf1(std::span<const unsigned char> bytes);

// The embedded console font.
const Font& consoleFont();

}  // namespace vantrel
