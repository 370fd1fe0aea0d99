#include "sound/module_length.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "sound/dry_run.h"
#include "sound/gdm_check.h"

namespace vantrel {

std::optional<int64_t> moduleLengthNs(const DataFiles& files, const std::string& name) {
  const auto path = files.find(name);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Loaded by libxmp only in a child, and only once the layout holds.
  if (checkGdm(bytes) != GdmVerdict::Sound) return std::nullopt;
  const DryRun loaded = dryRunModule(bytes, std::nullopt);
  if (!loaded.sound || loaded.lengthMs <= 0) return std::nullopt;
  return loaded.lengthMs * 1'000'000;
}

}  // namespace vantrel
