// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/module_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "sound/gdm_check.h"
#include "sound/music_engine.h"

namespace vantrel {
namespace {

static_assert(kLargestModule == 50'413'148, "the figure module_file.h gives");

// All of `into` from `at`, through short reads and interrupted ones (a
// stop signal is seen by the next place that looks).
bool readFully(std::FILE* file, uint64_t at, std::span<uint8_t> into) {
  if (::fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0) return false;
  size_t done = 0;
  while (done < into.size()) {
    const size_t got = std::fread(into.data() + done, 1, into.size() - done, file);
    done += got;
    if (got > 0) continue;
    if (!std::ferror(file) || errno != EINTR) return false;
    std::clearerr(file);
  }
  return true;
}

// The file's size, or nothing when it has none (a folder, a pipe).
std::optional<uint64_t> sizeOf(std::FILE* file) {
  if (::fseeko(file, 0, SEEK_END) != 0) return std::nullopt;
  const off_t end = ::ftello(file);
  uint8_t probe;
  // A folder opens and seeks, but reading it fails.
  if (end < 0 || (end > 0 && !readFully(file, 0, {&probe, 1}))) return std::nullopt;
  return static_cast<uint64_t>(end);
}

}  // namespace

ModuleBytes readModuleFile(std::FILE* file, uint32_t offset) {
  using Outcome = ModuleBytes::Outcome;
  const std::optional<uint64_t> known = sizeOf(file);
  if (!known) return {Outcome::Unreadable, {}};
  const uint64_t size = *known;
  if (size > kLargestModule) return {Outcome::TooLarge, {}};
  const uint64_t available = size > offset ? size - offset : 0;
  if (available == 0) return {Outcome::Empty, {}};

  const GdmReadAt readAt = [&](uint64_t at, std::span<uint8_t> into) {
    return at <= available && into.size() <= available - at && readFully(file, offset + at, into);
  };
  const uint64_t end = gdmLayoutEnd(readAt).value_or(kModuleHeaderSize);
  ModuleBytes module{Outcome::Read, std::vector<uint8_t>(static_cast<size_t>(std::min(end, available)))};
  if (!readFully(file, offset, module.bytes)) return {Outcome::Unreadable, {}};
  return module;
}

}  // namespace vantrel
