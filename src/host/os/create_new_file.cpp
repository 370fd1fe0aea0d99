// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/os/create_new_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace vantrel {

std::FILE* createNewFile(const std::filesystem::path& path) {
  // O_EXCL with O_CREAT fails on any existing name, a dangling link too.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) ::close(fd);
  return file;
}

}  // namespace vantrel
