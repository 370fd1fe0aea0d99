// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The module is untrusted input: before the player sees it, its layout is
// checked against the GDM format, so every offset and length it holds
// stays inside the file and every count agrees with what it counts.
//
//   header (157 bytes): "GDM" 0xFE, title, musician, 0x0D 0x0A 0x1A,
//     "GMFS", version, tracker, pan map, volume, speed, BPM, original
//     format, then offsets and counts of the orders, patterns, sample
//     headers, sample data and three optional texts
//   orders: one pattern number each
//   patterns: a length word counting itself, then 64 rows of cells, each
//     row ended by a 0 byte
//   sample headers: 62 bytes each; sample data back to back
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace vantrel {

enum class GdmVerdict : uint8_t {
  Sound,
  NotGdm,   // another format, or no module at all
  Corrupt,  // GDM, but truncated or inconsistent
};

GdmVerdict checkGdm(std::span<const uint8_t> file);

// Fills `into` with the bytes at `offset` of the file; false when the file
// ends first.
using GdmReadAt = std::function<bool(uint64_t offset, std::span<uint8_t> into)>;

// Where the last part the layout names ends (the header, orders, patterns,
// sample headers and data, texts), read through `readAt` from the header,
// the pattern lengths and the sample headers alone. Nothing past it is
// part of the module. Nullopt when the file has no GDM header to read it
// from. A part that lies past the file's end makes the end lie there too,
// so checkGdm() finds the file truncated.
std::optional<uint64_t> gdmLayoutEnd(const GdmReadAt& readAt);

}  // namespace vantrel
