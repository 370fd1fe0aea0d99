#include "sound/module_length.h"

#include <xmp.h>

namespace vantrel {

std::optional<int64_t> moduleLengthNs(const DataFiles& files, const std::string& name) {
  const auto path = files.find(name);
  if (!path) return std::nullopt;
  xmp_context context = xmp_create_context();
  std::optional<int64_t> length;
  if (xmp_load_module(context, path->c_str()) == 0) {
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    if (info.num_sequences > 0) length = static_cast<int64_t>(info.seq_data[0].duration) * 1'000'000;
    xmp_release_module(context);
  }
  xmp_free_context(context);
  return length;
}

}  // namespace vantrel
