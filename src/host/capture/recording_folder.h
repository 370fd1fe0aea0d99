// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The private folder a recording is made in, next to its target: hidden,
// named after the target (cut to fit the file system's limit on a name),
// made new (0700, no link followed) and locked for as long as the
// recording runs. A run that was killed leaves its folder unlocked, which
// tells it from the folder of a recording still running: the next
// recording to the same target removes it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class RecordingFolder {
 public:
  // Removes what killed recordings to `target` left, then makes the
  // folder; on failure returns nothing and sets `error` to the reason.
  static std::optional<RecordingFolder> make(const std::filesystem::path& target, std::string& error,
                                             std::vector<std::filesystem::path>& removedLeftovers);

  RecordingFolder(RecordingFolder&& other) noexcept;
  RecordingFolder& operator=(RecordingFolder&&) = delete;
  RecordingFolder(const RecordingFolder&) = delete;
  // Removes the folder and all it holds.
  ~RecordingFolder();

  const std::filesystem::path& path() const { return path_; }

  // The folder's name for a target named `fileName`, its random part
  // still "XXXXXX", in a folder whose names hold up to `nameLimit` bytes.
  static std::string nameFor(const std::string& fileName, size_t nameLimit);

 private:
  RecordingFolder(std::filesystem::path path, int lock) : path_(std::move(path)), lock_(lock) {}
  std::filesystem::path path_;
  int lock_ = -1;
};

}  // namespace vantrel
