// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/data_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/program_end.h"

namespace vantrel {
namespace {

// The size test comes first because this form of std::equal takes no end for `b` and would read
// past a shorter one. The casts matter too: std::toupper is undefined for most negative char
// values.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

[[noreturn]] void pictureFailure(const std::string& name, const std::string& error) {
  throw ProgramEnd{1, name + ": " + error};
}

}  // namespace

std::optional<std::filesystem::path> DataFiles::find(const std::string& name) const {
  std::error_code error;
  auto exact = directory_ / name;
  // The exact spelling wins over another file that differs only in case, and saves walking the
  // directory.
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  // With the error code passed in, a directory that cannot be opened gives an empty walk instead
  // of an exception, so the name counts as not found.
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    if (sameIgnoringCase(entry.path().filename().string(), name) && entry.is_regular_file(error)) return entry.path();
  }
  return std::nullopt;
}

// Meant for a name find() has already missed: a regular file that matches is passed over, and the
// walk goes on to the next match.
std::optional<std::string> DataFiles::whatStandsInstead(const std::string& name) const {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    if (!sameIgnoringCase(entry.path().filename().string(), name)) continue;
    std::error_code status;
    const auto type = std::filesystem::status(entry.path(), status).type();
    // The status follows links, so a link loop comes out here as the system's own message.
    if (status) return status.message();
    if (type == std::filesystem::file_type::directory) return "is a directory";
    if (type != std::filesystem::file_type::regular) return "is not a regular file";
  }
  return std::nullopt;
}

void DataFiles::refuseUnfit(const std::string& name, const SizeLimit& limit) const {
  const auto path = find(name);
  if (!path) {
    if (auto instead = whatStandsInstead(name)) throw ProgramEnd{1, name + ": " + *instead};
    return;
  }
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(*path, error);
  // A file of exactly the limit passes: 768 bytes of palette are accepted, 769 are refused. If the
  // size cannot be had, the caller goes on to its own open.
  if (!error && size > limit.bytes)
    throw ProgramEnd{1, name + ": " + std::to_string(size) + " bytes, larger than any " + limit.format + " (at most " +
                            std::to_string(limit.bytes) + " bytes)"};
}

int DataFiles::openHandle(const std::string& name) {
  auto path = find(name);
  if (!path) return -1;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (!file) return -1;
  int handle = nextHandle_++;
  open_.emplace(handle, std::unique_ptr<std::FILE, int (*)(std::FILE*)>(file, &std::fclose));
  return handle;
}

std::FILE* DataFiles::handle(int handle) const {
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : it->second.get();
}

// The map owns the streams with fclose as their deleter, so clearing it closes them, and pointers
// got from handle() are dead afterwards. nextHandle_ is not set back, so old numbers find nothing.
void DataFiles::closeAll() { open_.clear(); }

ByteFile::ByteFile(const DataFiles& files, const std::string& name, const SizeLimit& limit) {
  files.refuseUnfit(name, limit);
  auto path = files.find(name);
  if (!path) return;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return;
  // Never more than the limit, should the file have grown since.
  bytes_.resize(limit.bytes);
  in.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  // A file shorter than the limit ends the read early; gcount() cuts the buffer to what came, so
  // byteAt() knows the true end.
  bytes_.resize(static_cast<size_t>(in.gcount()));
  opened_ = true;
}

uint8_t ByteFile::byteAt(long position) const {
  if (position < 1 || position > static_cast<long>(bytes_.size())) return 0;
  return bytes_[static_cast<size_t>(position - 1)];
}

void loadPicture(const DataFiles& files, const std::string& name, uint8_t* frameBuffer) {
  files.refuseUnfit(name, kPictureLimit);
  auto path = files.find(name);
  if (!path) {
    std::string folders;
    for (const auto& folder : files.searched()) folders += (folders.empty() ? "" : ", ") + folder.string();
    pictureFailure(name, "File not found (searched " + folders + ")");
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) pictureFailure(name, std::strerror(errno));
  unsigned char header[7];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header))
    pictureFailure(name, "truncated picture (no memory-image header)");
  // Low byte first: 0x00 then 0xFA gives 0xFA00, 64,000 bytes. The first five header bytes are not
  // looked at.
  const size_t length = header[5] | (header[6] << 8);
  // The length is a 16-bit word, so it always fits the 64 KiB window.
  if (!in.read(reinterpret_cast<char*>(frameBuffer), static_cast<std::streamsize>(length)))
    pictureFailure(name,
                   "truncated picture (" + std::to_string(in.gcount()) + " of " + std::to_string(length) + " bytes)");
}

}  // namespace vantrel
