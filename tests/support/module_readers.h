// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reads a module with both open players and reports what a test compares:
// channel count, order list and the sample at which each (order, row) starts.
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace vantrel::testing {

struct RowStart {
  int order = 0;
  int row = 0;
  int64_t sample = 0;
  auto operator<=>(const RowStart&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RowStart& start) {
  return out << "(order " << start.order << ", row " << start.row << ", sample " << start.sample << ")";
}

struct ModuleView {
  bool loaded = false;
  int channels = 0;
  std::vector<int> orders;  // pattern per order
  std::vector<RowStart> timeline;
};

// Where two timelines part, for a readable failure: "" when they agree.
inline std::string timelineDifference(const std::vector<RowStart>& a, const std::vector<RowStart>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) {
      std::ostringstream text;
      text << "entry " << i << ": " << a[i] << " vs " << b[i];
      return text.str();
    }
  if (a.size() == b.size()) return "";
  std::ostringstream text;
  const auto& longer = a.size() > b.size() ? a : b;
  text << "lengths " << a.size() << " vs " << b.size() << ", first extra " << longer[std::min(a.size(), b.size())];
  return text.str();
}

// One pass through the song, to the point where it would loop.
inline ModuleView readWithXmp(const std::vector<uint8_t>& bytes, int rate) {
  ModuleView view;
  std::unique_ptr<std::remove_pointer_t<xmp_context>, void (*)(xmp_context)> ctx(xmp_create_context(),
                                                                                 xmp_free_context);
  if (xmp_load_module_from_memory(ctx.get(), bytes.data(), static_cast<long>(bytes.size())) != 0) return view;
  view.loaded = true;
  xmp_module_info info;
  xmp_get_module_info(ctx.get(), &info);
  view.channels = info.mod->chn;
  view.orders.assign(info.mod->xxo, info.mod->xxo + info.mod->len);
  xmp_start_player(ctx.get(), rate, XMP_FORMAT_MONO);
  int64_t sample = 0;
  xmp_frame_info frame;
  while (xmp_play_frame(ctx.get()) == 0) {
    xmp_get_frame_info(ctx.get(), &frame);
    if (frame.loop_count > 0) break;
    if (view.timeline.empty() || view.timeline.back().order != frame.pos || view.timeline.back().row != frame.row)
      view.timeline.push_back({frame.pos, frame.row, sample});
    sample += frame.buffer_size / 2;
  }
  xmp_end_player(ctx.get());
  xmp_release_module(ctx.get());
  return view;
}

// Rendered one tick at a time (`samplesPerTick` must be exact for the song's
// tempo at this rate), so row starts land on the same sample grid as above.
inline ModuleView readWithOpenmpt(const std::vector<uint8_t>& bytes, int rate, int samplesPerTick) {
  ModuleView view;
  int error = 0;
  std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> mod(
      openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, &error,
                                         nullptr, nullptr),
      openmpt_module_destroy);
  if (!mod) return view;
  view.loaded = true;
  view.channels = openmpt_module_get_num_channels(mod.get());
  for (int i = 0; i < openmpt_module_get_num_orders(mod.get()); ++i)
    view.orders.push_back(openmpt_module_get_order_pattern(mod.get(), i));
  std::vector<int16_t> buffer(static_cast<size_t>(samplesPerTick));
  // The song ends where libopenmpt's own length says; it may render a tick
  // of the wrapped-around position before it stops.
  const auto songEnd = static_cast<int64_t>(std::llround(openmpt_module_get_duration_seconds(mod.get()) * rate));
  int64_t sample = 0;
  while (sample < songEnd) {
    // The position reported after a read is that of the tick just rendered.
    const size_t got = openmpt_module_read_mono(mod.get(), rate, buffer.size(), buffer.data());
    if (got == 0) break;
    const int order = openmpt_module_get_current_order(mod.get());
    const int row = openmpt_module_get_current_row(mod.get());
    if (view.timeline.empty() || view.timeline.back().order != order || view.timeline.back().row != row)
      view.timeline.push_back({order, row, sample});
    sample += static_cast<int64_t>(got);
  }
  return view;
}

}  // namespace vantrel::testing
