// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/live/refresh_cadence.h"

#include <algorithm>

#include "host/host.h"

namespace vantrel {
namespace {

int64_t ceilDiv(int64_t a, int64_t b) { return a / b + (a % b > 0 ? 1 : 0); }
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

Presenting presentingFor(PresentMode mode, DisplayRefresh display, ScreenSync sync) {
  // A display of unknown rate cannot be followed refresh by refresh, and
  // one of variable refresh follows the program.
  if (mode == PresentMode::Free || sync == ScreenSync::None || display.variable || display.periodNs <= 0)
    return Presenting::EachRetraceAtItsStart;
  return Presenting::EachRefreshItsMiddleRetrace;
}

int64_t RefreshCadence::retraceShownBy(int64_t refresh) const {
  const int64_t middle = middleNs(refresh);
  return middle < 0 ? -1 : nextRetraceAfter(middle) - 1;
}

std::optional<int64_t> RefreshCadence::firstRefreshShowing(int64_t retrace) const {
  // The first middle at or after the retrace's start, if it comes before
  // the next retrace's.
  const int64_t refresh = ceilDiv(retraceStartNs(retrace) - phase_ - period_ / 2, period_);
  if (middleNs(refresh) >= retraceStartNs(retrace + 1)) return std::nullopt;
  return refresh;
}

PresentPlan planPresent(Presenting presenting, const RefreshCadence& cadence, int64_t retrace, int64_t retraceAtNs,
                        int64_t nowNs, int64_t leadNs) {
  if (presenting == Presenting::EachRetraceAtItsStart) return {.present = true, .atNs = retraceAtNs};
  const std::optional<int64_t> first = cadence.firstRefreshShowing(retrace);
  if (!first) return {.present = false, .atNs = retraceAtNs};
  // The first refresh that has not begun yet.
  const int64_t coming = floorDiv(nowNs - cadence.startNs(0), cadence.periodNs()) + 1;
  const int64_t refresh = std::max(*first, coming);
  if (cadence.retraceShownBy(refresh) != retrace) return {.present = false, .atNs = retraceAtNs};
  return {.present = true, .atNs = std::min(retraceAtNs, cadence.startNs(refresh) - leadNs)};
}

}  // namespace vantrel
