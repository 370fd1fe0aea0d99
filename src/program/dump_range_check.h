// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Why a --frames range dumped nothing: it lies past the show's last
// retrace, before the run's first (as before --start), or in a stretch in
// which the show drew no retrace while it waited for the music. Watches
// the retraces the host presents beside the frame dumper.
#include <cstdint>
#include <optional>
#include <string>

#include "host/capture_sink.h"

namespace vantrel {

class DumpRangeCheck : public CaptureSink {
 public:
  // The range of --frames; `last` below 0 is open.
  DumpRangeCheck(int64_t first, int64_t last) : first_(first), last_(last) {}

  void frame(int64_t retrace, const Frame&) override;
  void audio(const int16_t*, size_t, int) override {}

  // Once the run is over: one line when no retrace fell in the range.
  std::optional<std::string> nothingDumped() const;

 private:
  int64_t first_, last_;
  bool inside_ = false;
  std::optional<int64_t> lastBefore_, firstAfter_;
};

}  // namespace vantrel
