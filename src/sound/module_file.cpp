// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/module_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "sound/gdm_check.h"
#include "sound/music_engine.h"

namespace vantrel {
namespace {

static_assert(kLargestModule == 50'413'148, "the figure module_file.h gives");

// All of `into` from `at`, through short reads and interrupted ones (a
// stop signal is seen by the next place that looks).
bool readFully(int fd, uint64_t at, std::span<uint8_t> into) {
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

ModuleBytes readModuleFile(std::FILE* file, uint32_t offset) {
  using Outcome = ModuleBytes::Outcome;
  const int fd = ::fileno(file);
  struct stat status = {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return {Outcome::Unreadable, {}};
  const auto size = static_cast<uint64_t>(status.st_size);
  if (size > kLargestModule) return {Outcome::TooLarge, {}};
  const uint64_t available = size > offset ? size - offset : 0;
  if (available == 0) return {Outcome::Empty, {}};

  const GdmReadAt readAt = [&](uint64_t at, std::span<uint8_t> into) {
    return at <= available && into.size() <= available - at && readFully(fd, offset + at, into);
  };
  const uint64_t end = gdmLayoutEnd(readAt).value_or(kModuleHeaderSize);
  ModuleBytes module{Outcome::Read, std::vector<uint8_t>(static_cast<size_t>(std::min(end, available)))};
  if (!readFully(fd, offset, module.bytes)) return {Outcome::Unreadable, {}};
  return module;
}

}  // namespace vantrel
