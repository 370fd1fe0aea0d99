// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A display's refresh period learnt from presents that waited for its
// vertical sync, for a display that does not say its rate (SDL reports 0
// Hz for some drivers and virtual screens): the presents come back one
// refresh apart, so the typical gap between them is the period. Gaps that
// do not agree (a present that did not wait, one held up by a busy
// machine) leave the period unknown rather than wrong.
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel {

// The period from the steady-clock moments a run of presents came back,
// in order; none unless most gaps agree on a rate a display can have.
std::optional<int64_t> refreshPeriodFromPresents(std::span<const int64_t> returnedNs);

}  // namespace vantrel
