// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The show's data files. They live in one directory and are found by name
// without regard to case, as DOS does. Nothing is ever written to them, and
// only the fixed names of the show are looked up: no path comes from a file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The most bytes a data file of one format can hold. A larger file is
// refused before anything of it is read.
struct SizeLimit {
  uintmax_t bytes;
  const char* format;  // as the refusal names it: "picture", "module", ...
};

// A memory-image picture: the 7-byte header and at most the 65,535 bytes
// its 16-bit length counts.
inline constexpr SizeLimit kPictureLimit{7 + 65535, "picture"};
// A palette file: 256 entries of red, green and blue.
inline constexpr SizeLimit kPaletteLimit{768, "palette"};

class DataFiles {
 public:
  // `searched`: the folders that were looked in to choose this one, for
  // the report of a missing file; by default just this one.
  explicit DataFiles(std::filesystem::path directory, std::vector<std::filesystem::path> searched = {})
      : directory_(std::move(directory)), searched_(std::move(searched)) {
    if (searched_.empty()) searched_.push_back(directory_);
  }

  const std::filesystem::path& directory() const { return directory_; }
  const std::vector<std::filesystem::path>& searched() const { return searched_; }
  // The file in the data directory whose name matches, ignoring case.
  std::optional<std::filesystem::path> find(const std::string& name) const;
  // When find() has nothing for the name but something stands there: what
  // it is ("is a directory", a link loop, ...).
  std::optional<std::string> whatStandsInstead(const std::string& name) const;
  // Ends the program (ProgramEnd, status 1) with one line naming the file
  // when what stands under `name` is no file to read (a folder, a link
  // loop, ...) or a file larger than `limit`; reads nothing of it. Says
  // nothing when nothing stands there: a missing file is the caller's.
  void refuseUnfit(const std::string& name, const SizeLimit& limit) const;

  // Opens a file and hands back a DOS-style handle (5 and up), or -1 when
  // it cannot be opened. Handles stay open until closeAll().
  int openHandle(const std::string& name);
  std::FILE* handle(int handle) const;
  void closeAll();

 private:
  std::filesystem::path directory_;
  std::vector<std::filesystem::path> searched_;
  std::map<int, std::unique_ptr<std::FILE, int (*)(std::FILE*)>> open_;
  int nextHandle_ = 5;
};

// A file read by 1-based byte position. A byte past the end, or any byte
// of a file that could not be opened, reads as 0. What stands in the
// file's place, or a file larger than `limit`, is refused (refuseUnfit).
class ByteFile {
 public:
  ByteFile(const DataFiles& files, const std::string& name, const SizeLimit& limit);
  uint8_t byteAt(long position) const;
  bool opened() const { return opened_; }

 private:
  std::vector<uint8_t> bytes_;
  bool opened_ = false;
};

// Loads a memory-image picture (7-byte header, then n bytes) into
// frameBuffer[0..n-1]. A missing, unreadable, truncated or oversized file
// ends the program (ProgramEnd, status 1) with a report naming the file,
// and for a missing one the folders searched.
void loadPicture(const DataFiles& files, const std::string& name, uint8_t* frameBuffer);

}  // namespace vantrel
