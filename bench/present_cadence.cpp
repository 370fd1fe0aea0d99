// SPDX-License-Identifier: GPL-2.0-or-later
// Not a timing: the cadence the window's presenting gives on displays of
// 60, 75, 120 and 144 Hz and of variable refresh, from a log of presents.
// A simulated display refreshes from a phase the window does not know; the
// window's pieces run as they do live: the retrace pacer for a show that
// draws every retrace (taking 1 to 4 ms a frame), planPresent on the
// cadence, and the refresh phase learnt from presents that waited (each
// present waits for the display's next refresh, as vertical sync with two
// buffers does). For 60 s of show it prints how many retraces each refresh
// shows, the share of retraces never shown and how evenly those lie, and
// how far the refreshes that show a picture are centred from its sound.
//
//   present_cadence
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "host/host.h"
#include "host/live/refresh_cadence.h"
#include "host/live/refresh_phase.h"
#include "host/live/retrace_pacer.h"

namespace vantrel {
namespace {

struct Display {
  const char* name;
  int64_t statedPeriodNs;  // what the display says
  int64_t truePeriodNs;    // what it does
  bool variable;
};

struct Present {
  int64_t atNs, retrace;
};

void measure(const Display& display) {
  constexpr int64_t kPhaseNs = 4'321'000;  // where the display's refreshes begin
  constexpr int64_t kLeadNs = 3'000'000;
  constexpr int64_t kSpanNs = 60'000'000'000;
  const Presenting presenting =
      presentingFor(PresentMode::Auto, {display.statedPeriodNs, display.variable}, ScreenSync::Vsync);
  const auto nextVsync = [&](int64_t ns) {
    if (display.variable) return ns;  // the display refreshes when handed a picture
    const int64_t k = (ns - kPhaseNs + display.truePeriodNs - 1) / display.truePeriodNs;
    return kPhaseNs + k * display.truePeriodNs;
  };
  RetracePacer pacer;
  RefreshPhase phase(display.statedPeriodNs);
  std::vector<Present> presents;
  uint32_t jitter = 7;
  int64_t now = 0;
  while (now < kSpanNs) {
    jitter = jitter * 1103515245 + 12345;
    now += 1'000'000 + static_cast<int64_t>(jitter >> 8) % 3'000'000;  // the frame's drawing
    const RetracePacer::Wake wake = pacer.waitRetrace(now);
    const RefreshCadence cadence(display.statedPeriodNs, phase.refreshStartNs().value_or(0));
    const PresentPlan plan = planPresent(presenting, cadence, wake.retrace, wake.atNs, now, kLeadNs);
    if (plan.present) {
      now = std::max(now, plan.atNs) + 500'000;  // upload and draw
      presents.push_back({now, wake.retrace});
      now = nextVsync(now);  // the present waits for the refresh
      phase.waitedUntil(now);
      pacer.presented(now);
    }
    now = std::max(now, wake.atNs);
  }
  // What each refresh showed: the last picture presented before it began.
  std::map<int64_t, int> refreshesOf;                   // retrace: refreshes that showed it
  std::map<int64_t, std::pair<int64_t, int64_t>> seen;  // retrace: from, to
  if (display.variable) {
    for (size_t i = 0; i + 1 < presents.size(); ++i) {
      refreshesOf[presents[i].retrace] = 1;
      seen[presents[i].retrace] = {presents[i].atNs, presents[i + 1].atNs};
    }
  } else {
    size_t next = 0;
    std::optional<int64_t> onScreen;
    for (int64_t vsync = kPhaseNs; vsync < kSpanNs; vsync += display.truePeriodNs) {
      while (next < presents.size() && presents[next].atNs <= vsync) onScreen = presents[next++].retrace;
      if (!onScreen) continue;
      ++refreshesOf[*onScreen];
      auto [it, fresh] = seen.try_emplace(*onScreen, vsync, vsync + display.truePeriodNs);
      if (!fresh) it->second.second = vsync + display.truePeriodNs;
    }
  }
  const int64_t lastRetrace = presents.back().retrace;
  std::map<int, int> perRetrace;  // refreshes a retrace got: how many retraces
  std::vector<int64_t> left;
  int64_t worstAvNs = 0;
  for (int64_t r = 10; r < lastRetrace - 10; ++r) {
    const auto it = refreshesOf.find(r);
    ++perRetrace[it == refreshesOf.end() ? 0 : it->second];
    if (it == refreshesOf.end()) {
      left.push_back(r);
      continue;
    }
    const auto [from, to] = seen.at(r);
    worstAvNs = std::max(worstAvNs, std::abs((from + to) / 2 - midRetraceNs(r)));
  }
  int shortestGap = 1 << 30, longestGap = 0;
  for (size_t i = 1; i < left.size(); ++i) {
    shortestGap = std::min<int>(shortestGap, static_cast<int>(left[i] - left[i - 1]));
    longestGap = std::max<int>(longestGap, static_cast<int>(left[i] - left[i - 1]));
  }
  const double retraces = static_cast<double>(lastRetrace - 20);
  std::printf("| %s | %.2f |", display.name, static_cast<double>(presents.size()) / (kSpanNs / 1e9));
  for (int n = 0; n <= 3; ++n) std::printf(" %.1f %% |", 100.0 * perRetrace[n] / retraces);
  if (left.size() > 1)
    std::printf(" %d to %d |", shortestGap, longestGap);
  else
    std::printf(" none |");
  std::printf(" %.2f ms (half a refresh: %.2f ms) |\n", worstAvNs / 1e6, display.truePeriodNs / 2e6);
}

}  // namespace
}  // namespace vantrel

int main() {
  using vantrel::Display;
  const Display displays[] = {
      {"60 Hz", 16'666'667, 16'666'667, false}, {"59.94 Hz, said to be 60", 16'666'667, 16'683'350, false},
      {"75 Hz", 13'333'333, 13'333'333, false}, {"120 Hz", 8'333'333, 8'333'333, false},
      {"144 Hz", 6'944'444, 6'944'444, false},  {"variable refresh, up to 144 Hz", 6'944'444, 6'944'444, true},
  };
  std::printf(
      "| display | presents a second | retraces shown on no refresh | on one | on two | on three | retraces "
      "between two left out | picture's refreshes from its sound, at most |\n|---|---|---|---|---|---|---|---|\n");
  for (const Display& display : displays) vantrel::measure(display);
  return 0;
}
