// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/recording_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = ".recording-";
constexpr const char* kStarting = ".starting-";
constexpr size_t kRandomPart = 6;  // mkdtemp's XXXXXX

// The target's name cut to `bytes`, never inside a UTF-8 character.
std::string cutName(const std::string& name, size_t bytes) {
  if (name.size() <= bytes) return name;
  while (bytes > 0 && (static_cast<unsigned char>(name[bytes]) & 0xC0) == 0x80) --bytes;
  return name.substr(0, bytes);
}

// Locks the folder at `path` for this process, without waiting; -1 when
// it cannot be opened or another process holds it.
int lockFolder(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The folders of killed recordings to this target: ours, named for it,
// and locked by nobody.
void removeLeftovers(const fs::path& directory, const std::string& prefix, std::vector<fs::path>& removed) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + kRandomPart || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat folder;
    if (::lstat(entry.path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != ::getuid())
      continue;
    const int lock = lockFolder(entry.path());
    if (lock < 0) continue;  // a recording still running
    std::error_code ignored;
    if (fs::remove_all(entry.path(), ignored) != static_cast<std::uintmax_t>(-1)) removed.push_back(entry.path());
    ::close(lock);
  }
}

}  // namespace

std::string RecordingFolder::nameFor(const std::string& fileName, size_t nameLimit) {
  const size_t added = 1 + std::strlen(kMarker) + kRandomPart;
  std::string name = ".";
  name.append(cutName(fileName, nameLimit > added ? nameLimit - added : 0));
  name.append(kMarker);
  name.append(kRandomPart, 'X');
  return name;
}

std::optional<RecordingFolder> RecordingFolder::make(const fs::path& target, std::string& error,
                                                     std::vector<fs::path>& removedLeftovers) {
  const fs::path directory = target.parent_path().empty() ? "." : target.parent_path();
  const long limit = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  const std::string name = nameFor(target.filename().string(), limit > 0 ? static_cast<size_t>(limit) : 255);
  const std::string prefix = name.substr(0, name.size() - kRandomPart);
  removeLeftovers(directory, prefix, removedLeftovers);

  // Made under another name and locked before it takes its own, so that no
  // other recording ever sees it unlocked.
  const std::string stem = prefix.substr(0, prefix.size() - std::strlen(kMarker));
  std::string starting = (directory / (stem + kStarting + std::string(kRandomPart, 'X'))).string();
  if (!::mkdtemp(starting.data())) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  const int lock = lockFolder(starting);
  const fs::path path = directory / (prefix + starting.substr(starting.size() - kRandomPart));
  if (lock < 0 || ::renameat2(AT_FDCWD, starting.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
    error = std::strerror(errno);
    if (lock >= 0) ::close(lock);
    ::rmdir(starting.c_str());
    return std::nullopt;
  }
  return RecordingFolder(path, lock);
}

RecordingFolder::RecordingFolder(RecordingFolder&& other) noexcept
    : path_(std::move(other.path_)), lock_(std::exchange(other.lock_, -1)) {
  other.path_.clear();
}

RecordingFolder::~RecordingFolder() {
  if (!path_.empty()) {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  if (lock_ >= 0) ::close(lock_);
}

}  // namespace vantrel
