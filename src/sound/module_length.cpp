// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/module_length.h"

#include <cstdio>
#include <memory>
#include <new>

#include "sound/gdm_check.h"
#include "sound/module_file.h"
#include "sound/song_check.h"

namespace vantrel {

// Works out how long a module plays, in nanoseconds, by finding the file, reading the bytes its
// layout spans, checking them and only then having the song loaded; a failure at any step gives
// nullopt.
std::optional<int64_t> moduleLengthNs(const DataFiles& files, const std::string& name) {
  const auto path = files.find(name);
  if (!path) return std::nullopt;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path->c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  ModuleBytes module;
  try {
    module = readModuleFile(file.get(), 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  // Loaded by libxmp only in a child, and only once the layout holds.
  if (module.outcome != ModuleBytes::Outcome::Read || checkGdm(module.bytes) != GdmVerdict::Sound) return std::nullopt;
  const SongCheckResult loaded = checkSong(module.bytes, std::nullopt);
  // A length of zero counts as unknown, so a caller that gets a value gets a positive one.
  if (!loaded.sound || loaded.lengthMs <= 0) return std::nullopt;
  // Milliseconds to nanoseconds: 90,000 ms becomes 90,000,000,000.
  return loaded.lengthMs * 1'000'000;
}

}  // namespace vantrel
