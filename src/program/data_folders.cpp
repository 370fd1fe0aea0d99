// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/data_folders.h"

#include <algorithm>

#include "host/program_end.h"
#include "show/data_file_names.h"

namespace vantrel {
namespace {

// The default of the XDG base directory rules for an unset or empty value.
constexpr const char* kDefaultXdgDataDirs = "/usr/local/share:/usr/share";

bool holdsAnyDataFile(const DataFiles& files) {
  for (const char* name : {kMenuPicture, kMenuPalette, kDriverPack, kModuleFile, kLogoPicture, kScene2FirstPicture,
                           kScene2SecondPicture, kScene2ThirdPicture, kClosingPicture, kOpeningPicture})
    if (files.find(name)) return true;
  return false;
}

}  // namespace

std::vector<std::filesystem::path> dataFolderCandidates(const std::string& dataOption,
                                                        const std::filesystem::path& programFolder,
                                                        const char* xdgDataDirs) {
  // A named folder replaces the whole search; none of the usual places is tried after it.
  if (!dataOption.empty()) return {dataOption};
  std::vector<std::filesystem::path> folders = {programFolder,
                                                (programFolder / ".." / "share" / "vantrel").lexically_normal()};
  const std::string list = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : kDefaultXdgDataDirs;
  // For "/a:/b" the passes cut out "/a" (0 to 2) and "/b" (3 to 5), then start is 6 and the loop
  // ends. An empty entry gives an empty path, which is not absolute and is dropped.
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(':', start), list.size());
    const std::filesystem::path base = list.substr(start, end - start);
    // Relative entries are to be ignored, says the standard.
    if (base.is_absolute()) folders.push_back((base / "vantrel").lexically_normal());
    start = end + 1;
  }
  // The first occurrence stays, since the order is the search order. A program in /usr/bin yields
  // /usr/share/vantrel from both its own folder and the default list; they match because both were
  // normalized.
  std::vector<std::filesystem::path> unique;
  for (const auto& folder : folders)
    if (std::find(unique.begin(), unique.end(), folder) == unique.end()) unique.push_back(folder);
  return unique;
}

void refuseMissingDataFolder(const std::string& dataOption) {
  if (dataOption.empty()) return;
  // With an error code, status() reports a missing path in its result and does not throw a
  // filesystem error.
  std::error_code error;
  const std::filesystem::file_status found = std::filesystem::status(dataOption, error);
  if (std::filesystem::is_directory(found)) return;
  const std::string what = std::filesystem::exists(found) ? "is not a folder" : "no such folder";
  throw ProgramEnd{1, "--data " + dataOption + ": " + what};
}

DataFiles chooseDataFolder(const std::vector<std::filesystem::path>& candidates) {
  for (size_t i = 0; i < candidates.size(); ++i) {
    // The second argument is the folders tried so far: for i = 1, the first two.
    DataFiles files(candidates[i], {candidates.begin(), candidates.begin() + static_cast<long>(i) + 1});
    if (holdsAnyDataFile(files)) return files;
  }
  // Needs at least one candidate, which dataFolderCandidates always gives.
  return DataFiles(candidates.front(), candidates);
}

}  // namespace vantrel
