// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading the module file, which may be anything: its size is checked
// before a byte of it is read, and then only the bytes its layout spans
// are read (the header, the pattern lengths and the sample headers say
// where it ends). Bytes past that end are ignored without being read; a
// file that is no GDM module is read no further than its header.
//
// The largest module the format can describe with the samples of its day:
//   header                                    157
//   order list (a byte counts the orders)     256
//   patterns: 256, each at most 65,535 bytes  (a 16-bit length each)
//   sample headers: 255 of 62 bytes
//   sample data: 255 of at most 128 KiB       (the longest sample the tracker
//                                              formats converted to GDM hold:
//                                              a 16-bit count of words)
//   song message, scrolly script, text graphic: 65,535 bytes each
//                                             (the two latter have 16-bit
//                                              lengths; the message's 32-bit
//                                              one is held to the same)
// which comes to 50,413,148 bytes. A larger file is refused unread.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "display/data_files.h"

namespace vantrel {

inline constexpr uint64_t kLargestModule =
    157 + 256 + 256 * uint64_t{65535} + 255 * 62 + 255 * uint64_t{128 * 1024} + 3 * uint64_t{65535};
inline constexpr SizeLimit kModuleLimit{kLargestModule, "module"};

struct ModuleBytes {
  enum class Outcome { Read, Empty, TooLarge, Unreadable };
  Outcome outcome = Outcome::Unreadable;
  std::vector<uint8_t> bytes;  // from `offset` up to the layout's end (Read only)
};

// The module in `file` from `offset` on. Throws std::bad_alloc.
ModuleBytes readModuleFile(std::FILE* file, uint32_t offset);

}  // namespace vantrel
