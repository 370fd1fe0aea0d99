// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The sample a sound device's listener hears at a show time a little ahead:
// the sample heard now plus what plays until then. What a device reports
// jitters with its buffers (a late hand-over stalls it), so the same
// moment asked again a little later could get an earlier sample; answers
// are held from stepping back for moments that do not, or a phase could
// end twice. A moment earlier than one asked before (a trace asking about
// now) gets its own answer and changes nothing.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantrel {

class AudibleSampleAhead {
 public:
  uint64_t at(uint64_t heardNow, int64_t momentNs, int64_t nowNs, int sampleRate) {
    const auto ahead = static_cast<uint64_t>(std::max<int64_t>(momentNs - nowNs, 0) * sampleRate / 1'000'000'000);
    uint64_t sample = heardNow + ahead;
    if (momentNs >= lastMomentNs_) {
      sample = std::max(sample, lastSample_);
      lastMomentNs_ = momentNs;
      lastSample_ = sample;
    }
    return sample;
  }

 private:
  int64_t lastMomentNs_ = std::numeric_limits<int64_t>::min();
  uint64_t lastSample_ = 0;
};

}  // namespace vantrel
